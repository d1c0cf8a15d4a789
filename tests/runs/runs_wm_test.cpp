#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "menu/Commands.h"
#include "runs/BalanceChart.h"
#include "runs/RunsWindow.h"

#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QtTest>

using namespace morvane;
using namespace morvane::test;

// Under openbox on a private Xvfb of 1280 x 1024 (tests/scale/with-openbox.sh): clicks come from
// the X server as a user's do, and the window manager frames, places and stacks the windows. A
// click on the main window raises it; the runs window must stay above it all the same.

namespace {

constexpr int deadline = 10000; // ms; the window manager answers within a few

[[nodiscard]] bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// A click at a point of the screen, through the X server.
[[nodiscard]] bool clickAt(QPoint global)
{
    return xdotool(
        { "mousemove", QString::number(global.x()), QString::number(global.y()), "click", "1" });
}

QPoint middleOf(const QWidget* widget)
{
    return widget->mapToGlobal(QPoint(widget->width() / 2, widget->height() / 2));
}

// The window manager's stacking order, bottom first, as it tells the desktop.
QList<WId> stacking()
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), { "-root", "_NET_CLIENT_LIST_STACKING" });
    if (!xprop.waitForFinished(deadline))
        return {};
    QList<WId> order;
    const QString answer = QString::fromLatin1(xprop.readAllStandardOutput());
    const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (auto it = id.globalMatch(answer.section(u'#', 1)); it.hasNext();)
        order << it.next().captured().toULongLong(nullptr, 16);
    return order;
}

// The window that the window manager is told `window` belongs to (WM_TRANSIENT_FOR), or 0.
WId ownerOf(const QWidget* window)
{
    QProcess xprop;
    xprop.start(
        QStringLiteral("xprop"), { "-id", QString::number(window->winId()), "WM_TRANSIENT_FOR" });
    if (!xprop.waitForFinished(deadline))
        return 0;
    const QString answer = QString::fromLatin1(xprop.readAllStandardOutput());
    const QRegularExpressionMatch id
        = QRegularExpression(QStringLiteral("# (0x[0-9a-f]+)")).match(answer);
    return id.hasMatch() ? id.captured(1).toULongLong(nullptr, 16) : 0;
}

// Whether the window manager lists `upper` above `lower`.
bool isAbove(const QWidget* upper, const QWidget* lower)
{
    const QList<WId> order = stacking();
    const qsizetype up = order.indexOf(upper->winId());
    const qsizetype low = order.indexOf(lower->winId());
    return up >= 0 && low >= 0 && up > low;
}

} // namespace

class RunsWmTest : public QObject, protected ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(tryOpenForm1(Timers::Virtual, Shown::Active, deadline));
        // Framed: the frame's size is known once the window manager has told it.
        QVERIFY(QTest::qWaitFor(
            [this] { return form_->frameGeometry().size() != form_->size(); }, deadline));
    }

    void cleanupTestCase() { closeForm1(); }

    // The button, clicked through the X server, opens the runs window beside the main window:
    // on 1280 x 1024 there is no room for its designed size, so the main window goes to the left
    // edge and the runs window takes what is left, scaled down.
    void theButtonOpensTheRunsWindowBeside()
    {
        QVERIFY(clickAt(middleOf(button("runsButton"))));
        QVERIFY(QTest::qWaitFor(
            [this] { return commands_->runsWindow() && commands_->runsWindow()->isActiveWindow(); },
            deadline));
        RunsWindow* runs = commands_->runsWindow();
        QVERIFY(QTest::qWaitFor(
            [&] { return runs->frameGeometry().size() != runs->size(); }, deadline));
        QVERIFY(QTest::qWaitFor([this] { return form_->frameGeometry().left() == 0; }, deadline));
        const QRect screen = form_->screen()->availableGeometry();
        const QRect main = form_->frameGeometry();
        const QRect beside = runs->frameGeometry();
        qInfo("main window frame %d,%d %dx%d; runs window frame %d,%d %dx%d", main.x(), main.y(),
            main.width(), main.height(), beside.x(), beside.y(), beside.width(), beside.height());
        QVERIFY(screen.contains(main));
        QVERIFY(screen.contains(beside));
        QVERIFY(!beside.intersects(main));
        QVERIFY(beside.left() - main.right() <= 2);
        // 1280 less the main window's frame, and the runs window's own: about 0.6 of its design.
        QVERIFY(runs->width() > 500 && runs->width() < 960);
        QVERIFY(runs->chart()->width() < 940);
        QCOMPARE(ownerOf(runs), form_->winId());
        QVERIFY(isAbove(runs, form_.get()));
    }

    // AutoStart clicked on the main window raises the main window and gives it the focus; the
    // runs window, which belongs to it, stays above it, for the class to watch the run.
    void autoStartLeavesTheRunsWindowAbove()
    {
        RunsWindow* runs = commands_->runsWindow();
        QVERIFY(runs && runs->isVisible());
        QVERIFY(clickAt(middleOf(button("Command4"))));
        QVERIFY(QTest::qWaitFor([this] { return button("Command5")->isEnabled(); }, deadline));
        QVERIFY(QTest::qWaitFor([this] { return form_->isActiveWindow(); }, deadline));
        QVERIFY2(QTest::qWaitFor([&] { return isAbove(runs, form_.get()); }, deadline),
            "the runs window went under the main window");
        // Stays there: the window manager has nothing more to do with the click.
        QVERIFY(clickAt(middleOf(button("Command5"))));
        QVERIFY(QTest::qWaitFor([this] { return button("Command4")->isEnabled(); }, deadline));
        QVERIFY(isAbove(runs, form_.get()));
        QVERIFY(runs->isVisible());
    }

    // Closed and opened again, it still belongs to the main window and stays above it.
    void openedAgainItStaysAbove()
    {
        RunsWindow* runs = commands_->runsWindow();
        QVERIFY(runs);
        runs->activateWindow();
        QVERIFY(QTest::qWaitFor([runs] { return runs->isActiveWindow(); }, deadline));
        QVERIFY(xdotool({ "key", "Escape" }));
        QVERIFY(QTest::qWaitFor([runs] { return !runs->isVisible(); }, deadline));
        QVERIFY(clickAt(middleOf(button("runsButton"))));
        QVERIFY(QTest::qWaitFor([runs] { return runs->isActiveWindow(); }, deadline));
        QVERIFY(QTest::qWaitFor([runs] { return ownerOf(runs) != 0; }, deadline));
        QCOMPARE(ownerOf(runs), form_->winId());
        QVERIFY(clickAt(middleOf(button("Command4"))));
        QVERIFY(QTest::qWaitFor([this] { return form_->isActiveWindow(); }, deadline));
        QVERIFY(QTest::qWaitFor([&] { return isAbove(runs, form_.get()); }, deadline));
        QVERIFY(clickAt(middleOf(button("Command5"))));
        QVERIFY(QTest::qWaitFor([this] { return button("Command4")->isEnabled(); }, deadline));
        QVERIFY(isAbove(runs, form_.get()));
    }
};

MORVANE_TEST_MAIN(RunsWmTest)
#include "runs_wm_test.moc"
