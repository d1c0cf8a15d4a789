#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "menu/Commands.h"
#include "runs/BalanceChart.h"
#include "runs/RunsWindow.h"

#include <QScreen>
#include <QtTest>

using namespace morvane;
using namespace morvane::test;

// Runs on three offscreen screens side by side, 1920 x 1080, 1024 x 768 and 800 x 600
// (three-sizes.json). The
// offscreen platform draws no frames, so a window's frame is its client area here; the frames of
// a real window manager are in commands_wm_test.

namespace {

QScreen* screenNamed(const QString& name)
{
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

} // namespace

class RunsPlacementTest : public QObject, protected ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase() { QCOMPARE(QGuiApplication::screens().size(), 3); }
    void cleanup() { closeForm1(); }

    void opensBesideTheMainWindow_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QPoint>("mainAt"); // the main window's frame before, in the screen
        QTest::addColumn<QPoint>("mainAfter"); // and after
        QTest::addColumn<QRect>("runsFrame"); // the runs window's frame
        QTest::addColumn<QSize>("runsSize"); // and its client area
        // The offscreen platform's frame is 2 px all round: the main window's is 702 x 583.
        // 1920 x 1080: room right of the main window (168 + 702 = 870) for 960 x 650.
        QTest::addRow("1920 x 1080, right of it") << "wide" << QPoint(168, 99) << QPoint(168, 99)
                                                  << QRect(870, 99, 964, 654) << QSize(960, 650);
        // Moved to the right, the room is on its left: 1200 - 964 = 236.
        QTest::addRow("1920 x 1080, left of it") << "wide" << QPoint(1200, 99) << QPoint(1200, 99)
                                                 << QRect(236, 99, 964, 654) << QSize(960, 650);
        // Near the bottom: the runs window moves up to stay on the screen, 1080 - 654 = 426.
        QTest::addRow("1920 x 1080, low on the screen")
            << "wide" << QPoint(168, 480) << QPoint(168, 480) << QRect(870, 426, 964, 654)
            << QSize(960, 650);
        // 1024 x 768: the main window goes to the left edge, the runs window takes the 322 px
        // left over, 318 inside its frame: 0.33 of its design, 318 x 215.
        QTest::addRow("1024 x 768, scaled down") << "small" << QPoint(168, 99) << QPoint(0, 99)
                                                 << QRect(702, 99, 322, 219) << QSize(318, 215);
    }

    // The runs window opens beside the main window, inside the screen, overlapping nothing of it;
    // on a screen too small for both at its designed size, scaled down to the width left.
    void opensBesideTheMainWindow()
    {
        QFETCH(QString, screen);
        QFETCH(QPoint, mainAt);
        QFETCH(QPoint, mainAfter);
        QFETCH(QRect, runsFrame);
        QFETCH(QSize, runsSize);
        QScreen* target = screenNamed(screen);
        QVERIFY(target);
        const QPoint origin = target->geometry().topLeft();
        QVERIFY(tryOpenForm1(Timers::Virtual, Shown::Active, showDeadlineMs,
            [&](Form1& form) { form.move(origin + mainAt); }));
        QTRY_COMPARE(form_->screen(), target);

        QTest::mouseClick(button("runsButton"), Qt::LeftButton);
        RunsWindow* window = commands_->runsWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTRY_COMPARE(form_->pos(), origin + mainAfter);
        QCOMPARE(window->frameGeometry(), runsFrame.translated(origin));
        QCOMPARE(window->size(), runsSize);
        QVERIFY(target->availableGeometry().contains(window->frameGeometry()));
        QVERIFY(target->availableGeometry().contains(form_->frameGeometry()));
        QVERIFY(!window->frameGeometry().intersects(form_->frameGeometry()));
        // It cannot be made smaller than it opened, which is its design where that fits.
        QCOMPARE(window->minimumSize(), runsSize);
        window->resize(200, 100);
        QTRY_COMPARE(window->size(), runsSize);

        // Its content is scaled to its size, below 1 where it opened smaller than designed.
        const qreal scale = std::min(runsSize.width() / 960.0, runsSize.height() / 650.0);
        const QRect chart = window->chart()->geometry();
        qInfo("runs window %dx%d, chart %dx%d", runsSize.width(), runsSize.height(), chart.width(),
            chart.height());
        QVERIFY(std::abs(chart.width() - 940 * scale) <= 2);
        QVERIFY(std::abs(chart.height() - 310 * scale) <= 2);
    }

    // Opened small, it still grows with its window as at the designed size.
    void grownAgainItsContentGrows()
    {
        QScreen* small = screenNamed(QStringLiteral("small"));
        QVERIFY(tryOpenForm1(Timers::Virtual, Shown::Active, showDeadlineMs,
            [&](Form1& form) { form.move(small->geometry().topLeft() + QPoint(168, 99)); }));
        QTRY_COMPARE(form_->screen(), small);
        RunsWindow* window = openRunsWindow();
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        QVERIFY(window->width() < 960);
        window->resize(960, 650);
        QTRY_COMPARE(window->chart()->geometry(), QRect(10, 10, 940, 310));
        window->resize(1440, 975);
        QTRY_COMPARE(window->chart()->geometry(), QRect(15, 15, 1410, 465));
    }

    // Over a main window that fills the screen nothing lies beside: the runs window opens at its
    // designed size in the middle of the screen, above it.
    void overAMaximisedMainWindow()
    {
        QScreen* wide = screenNamed(QStringLiteral("wide"));
        QVERIFY(tryOpenForm1(Timers::Virtual, Shown::Active, showDeadlineMs,
            [&](Form1& form) { form.move(wide->geometry().topLeft() + QPoint(168, 99)); }));
        QTRY_COMPARE(form_->screen(), wide);
        form_->showMaximized();
        QTRY_COMPARE(form_->frameGeometry(), wide->availableGeometry());
        RunsWindow* window = openRunsWindow();
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        // Its frame's middle is the screen's, as QRect::center rounds it: 1919 / 2 - 964 / 2 = 477,
        // 1079 / 2 - 654 / 2 = 212.
        QCOMPARE(window->frameGeometry(), QRect(477, 212, 964, 654));
        QCOMPARE(window->minimumSize(), QSize(960, 650));
        QCOMPARE(form_->frameGeometry(), wide->availableGeometry());
    }

    // On 800 x 600 a runs window beside the main window would be under a quarter of its size,
    // too small to read: it opens at its designed size, and the main window stays where it is.
    void tooSmallForBoth()
    {
        QScreen* tiny = screenNamed(QStringLiteral("tiny"));
        const QPoint mainAt = tiny->geometry().topLeft() + QPoint(50, 0);
        QVERIFY(tryOpenForm1(Timers::Virtual, Shown::Active, showDeadlineMs,
            [&](Form1& form) { form.move(mainAt); }));
        QTRY_COMPARE(form_->screen(), tiny);
        RunsWindow* window = openRunsWindow();
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->size(), QSize(960, 650));
        QCOMPARE(window->minimumSize(), QSize(960, 650));
        QCOMPARE(window->chart()->geometry(), QRect(10, 10, 940, 310));
        QCOMPARE(form_->pos(), mainAt);
    }

    // It belongs to the main window, which the window manager keeps it above.
    void aWindowOfTheMainWindow()
    {
        openForm1OnVirtualClock();
        RunsWindow* window = openRunsWindow();
        QVERIFY(window);
        QCOMPARE(window->parentWidget(), form_.get());
        QVERIFY(window->isWindow());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowHandle()->transientParent(), form_->windowHandle());
    }
};

MORVANE_TEST_MAIN(RunsPlacementTest)
#include "runs_placement_test.moc"
