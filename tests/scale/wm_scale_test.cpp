#include "ScaleProbe.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "main/Form1.h"

#include <QApplication>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using namespace morvane;
using namespace morvane::test;

// Under openbox on a private 1280 x 1024 Xvfb (with-openbox.sh): the window manager maximises
// and puts in full screen, keys and clicks come from the X server as a user's would.

namespace {

constexpr QSize form1Design { 698, 579 };
constexpr QSize form2Design { 617, 546 };
constexpr int deadline = 10000; // ms; the window manager answers within a few

// Sends keys or pointer actions through the X server, to whatever window it routes them to.
[[nodiscard]] bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

[[nodiscard]] bool clickAt(QPoint global)
{
    return xdotool(
        { "mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1" });
}

// Waits until the window manager has given `window` the state (or, for none, left it none) and
// the size.
[[nodiscard]] bool settled(QWidget* window, Qt::WindowState state, QSize size)
{
    return QTest::qWaitFor(
        [&] {
            const bool inState = state == Qt::WindowNoState
                ? window->windowState() == Qt::WindowNoState
                : window->windowState().testFlag(state);
            return inState && window->size() == size;
        },
        deadline);
}

// Waits until the window manager has maximised `window` and placed it on the screen's free
// space below the title bar: a click computed from an older place would miss.
[[nodiscard]] bool maximised(QWidget* window)
{
    // openbox reports its frame's extents on their own time; the client's place is what counts.
    const QRect screen = window->screen()->availableGeometry();
    return QTest::qWaitFor(
        [&] {
            const QRect client = window->geometry();
            return window->isMaximized() && client.left() == screen.left()
                && client.width() == screen.width() && client.bottom() == screen.bottom();
        },
        deadline);
}

} // namespace

class WmScaleTest : public QObject, protected ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase();
    void form1MaximisedFullScreenAndBack();
    void form1ClicksAtScale();
    void form2FullScreenAndBack();
    void cleanupTestCase();
};

void WmScaleTest::initTestCase()
{
    QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(1280, 1024));
    QVERIFY(tryOpenForm1(Timers::Virtual, Shown::Active, deadline));
}

// The window manager's maximise and full screen grow the window's content; restored, it is the
// designed window again, pixel for pixel.
void WmScaleTest::form1MaximisedFullScreenAndBack()
{
    const QImage designed = form_->grab().toImage();
    const int titleWidth = form_->findChild<QLabel*>("Label1")->width();

    form_->showMaximized();
    QVERIFY(maximised(form_.get()));
    const qreal widening = qreal(form_->findChild<QLabel*>("Label1")->width()) / titleWidth;
    qInfo("maximised %dx%d: title strip %.3f times as wide", form_->width(), form_->height(),
        widening);
    QVERIFY2(widening > 1.6 && widening < 1.85, "about 1.7 times as wide on a 1280 x 1024 screen");

    QVERIFY(xdotool({ "key", "F11" }));
    QVERIFY(settled(form_.get(), Qt::WindowFullScreen, QSize(1280, 1024)));
    const ExpectedFit fit(form_->size(), form1Design);
    const QImage full = form_->grab().toImage();
    QVERIFY(colourNear(full, fit.pixel({ 120, 12 }), QColor(0, 255, 255)));
    QVERIFY(colourNear(full, fit.pixel({ 456 + 5.5, 528 + 18.5 }), Qt::yellow));

    QVERIFY(xdotool({ "key", "F11" }));
    QVERIFY(
        QTest::qWaitFor([&] { return !form_->isFullScreen() && form_->isMaximized(); }, deadline));
    form_->showNormal();
    QVERIFY(settled(form_.get(), Qt::WindowNoState, form1Design));
    // The last repaint may still be on its way after the resize.
    QVERIFY(QTest::qWaitFor([&] { return form_->grab().toImage() == designed; }, deadline));
}

// Pointer clicks at the scaled places of AutoStart and AutoStop start and pause a run.
void WmScaleTest::form1ClicksAtScale()
{
    form_->showMaximized();
    QVERIFY(maximised(form_.get()));
    const ExpectedFit fit(form_->size(), form1Design);
    const QPoint origin = form_->mapToGlobal(QPoint(0, 0));
    const QPoint autoStart = origin + fit.at({ 356, 544 }).toPoint();
    QVERIFY(clickAt(autoStart));
    QVERIFY2(QTest::qWaitFor([&] { return button("Command5")->isEnabled(); }, deadline),
        qPrintable(QStringLiteral("clicked at %1,%2 on %3, window at %4,%5 %6x%7")
                       .arg(autoStart.x())
                       .arg(autoStart.y())
                       .arg(QApplication::widgetAt(autoStart)
                               ? QApplication::widgetAt(autoStart)->objectName()
                               : QStringLiteral("nothing"))
                       .arg(form_->x())
                       .arg(form_->y())
                       .arg(form_->width())
                       .arg(form_->height())));
    QVERIFY(!button("Command4")->isEnabled());
    QVERIFY(timers_->isEnabled(Timer::Timer2));
    QVERIFY(clickAt(origin + fit.at({ 244, 544 }).toPoint()));
    QVERIFY(QTest::qWaitFor([&] { return button("Command4")->isEnabled(); }, deadline));
    QVERIFY(!timers_->isEnabled(Timer::Timer2));
    form_->showNormal();
    QVERIFY(settled(form_.get(), Qt::WindowNoState, form1Design));
}

// The help window as well: F11 fills the screen with its text, F11 again gives back the
// designed window.
void WmScaleTest::form2FullScreenAndBack()
{
    Form2 help;
    QVERIFY(showWindow(help, Shown::Active, deadline));
    const QImage designed = help.grab().toImage();
    QVERIFY(xdotool({ "key", "F11" }));
    QVERIFY(settled(&help, Qt::WindowFullScreen, QSize(1280, 1024)));
    const ExpectedFit fit(help.size(), form2Design);
    const std::vector<Run> border
        = blackRuns(help.grab().toImage(), fit.pixel({ 0, 300 }), fit.pixel({ 20, 300 }).x(), true);
    QVERIFY(border.size() == 1 && border.front().length == fit.lineWidth());
    QVERIFY(xdotool({ "key", "F11" }));
    QVERIFY(settled(&help, Qt::WindowNoState, form2Design));
    QVERIFY(QTest::qWaitFor([&] { return help.grab().toImage() == designed; }, deadline));
}

void WmScaleTest::cleanupTestCase()
{
    closeForm1();
}

MORVANE_TEST_MAIN(WmScaleTest)
#include "wm_scale_test.moc"
