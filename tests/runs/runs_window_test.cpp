#include "ModalAnswerer.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "common/Fonts.h"
#include "menu/Commands.h"
#include "runs/BalanceChart.h"
#include "runs/LowestHistogram.h"
#include "runs/RunsWindow.h"

#include <QPaintEvent>
#include <QPushButton>
#include <QtTest>

using namespace morvane;

namespace {

bool isLineColour(const QColor& c)
{
    return c.blue() > 150 && c.red() < 90 && c.green() < 90;
}

// Records the region of every paint the chart receives.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    std::vector<QRect> rects;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects.push_back(static_cast<QPaintEvent*>(event)->rect());
        return false;
    }
};

QString faces(const char* pattern, int times)
{
    QString text;
    for (int i = 0; i < times; ++i)
        text += QString::fromUtf8(pattern);
    return text;
}

} // namespace

class RunsWindowTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    // A painter left with a state saved, or used outside a paint, says so only as a warning.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^QPainter"))); }

    // The line the class sees passes through the balances the table shows, toss for toss, and
    // nowhere near the other balances of those tosses.
    void chartLinePassesThroughTheTablesBalances_data()
    {
        QTest::addColumn<QString>("run");
        QTest::addColumn<QSize>("size");
        QTest::addRow("a wandering run, designed size")
            << faces("表裏裏裏表裏裏表表表裏裏", 3) << RunsWindow::designedSize;
        QTest::addRow("far below zero, range grows")
            << faces("裏", 30) + faces("表裏", 10) << RunsWindow::designedSize;
        QTest::addRow("maximised") << faces("表表裏", 20) << QSize(1280, 1000);
    }
    void chartLinePassesThroughTheTablesBalances()
    {
        QFETCH(QString, run);
        QFETCH(QSize, size);
        openForm1OnVirtualClock();
        RunsWindow* window = openRunsWindow();
        QVERIFY(window);
        window->resize(size);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(playFaces(run));

        const std::vector<int> balances = tableBalances();
        QCOMPARE(int(balances.size()), int(run.size()));
        BalanceChart* chart = window->chart();
        const QImage image = chart->grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        const ChartGeometry g = chart->geometryNow();
        for (int k = 1; k <= int(balances.size()); ++k) {
            const int b = balances[std::size_t(k - 1)];
            const QPointF on = g.point(k, b) * dpr;
            QVERIFY2(isLineColour(image.pixelColor(on.toPoint())),
                qPrintable(QStringLiteral("toss %1, balance %2").arg(k).arg(b)));
            for (int off : { -3, 3 }) {
                const QPointF away = g.point(k, b + off) * dpr;
                QVERIFY2(!isLineColour(image.pixelColor(away.toPoint())),
                    qPrintable(QStringLiteral("toss %1 at %2").arg(k).arg(b + off)));
            }
        }
    }

    // A toss repaints a strip around its segment, not the chart; nothing else repaints.
    void aTossRepaintsOnlyItsSegment()
    {
        openForm1OnVirtualClock();
        RunsWindow* window = openRunsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(playFaces(QStringLiteral("表裏")));
        QCoreApplication::processEvents();
        PaintRecorder chartPaints(window->chart());
        PaintRecorder histogramPaints(window->histogram());
        QVERIFY(playFaces(QStringLiteral("表")));
        QTRY_VERIFY(!chartPaints.rects.empty());
        QCoreApplication::processEvents();
        const ChartGeometry g = window->chart()->geometryNow();
        for (const QRect& r : chartPaints.rects) {
            QVERIFY2(
                r.width() < window->chart()->width() / 10, qPrintable(QString::number(r.width())));
            QVERIFY(r.contains(g.point(3, 1).toPoint()));
        }
        QVERIFY(histogramPaints.rects.empty());
    }

    // Runs are kept at Init and at column 100, drawn faded behind the new run, and read out.
    void keptRunsAreDrawnAndRead()
    {
        openForm1OnVirtualClock();
        QVERIFY(playFaces(faces("裏", 35))); // stopped just at toss 35: it reached it
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QVERIFY(playFaces(faces("表", 100)));
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QTest::mouseClick(button("Command2"), Qt::LeftButton); // an empty run: not kept
        QVERIFY(playFaces(faces("表", 10)));
        QCOMPARE(history_->kept().size(), std::size_t(2));

        // Opened late, it shows what was kept before it existed.
        RunsWindow* window = openRunsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        BalanceChart* chart = window->chart();
        const QImage image = chart->grab().toImage();
        const qreal dpr = image.devicePixelRatio();
        const ChartGeometry g = chart->geometryNow();
        const QColor faded = image.pixelColor((g.point(20, -20) * dpr).toPoint());
        QVERIFY2(faded != Qt::white && !isLineColour(faded), qPrintable(faded.name()));
        QVERIFY(isLineColour(image.pixelColor((g.point(5, 5) * dpr).toPoint())));
        QVERIFY(!isLineColour(image.pixelColor((g.point(60, 60) * dpr).toPoint())));

        const QString description = chart->accessibleDescription();
        QVERIFY2(description.contains(QStringLiteral(
                     "Current run: tosses: 10, toss 35 not reached, balance at the end: 10.")),
            qPrintable(description));
        // The runs behind it in one sentence, not one line each.
        QVERIFY2(description.endsWith(
                     QStringLiteral("\nDrawn behind it: 2 runs, of which played in class: 2.")),
            qPrintable(description));
        // The histogram as the window shows it: on white, one bar for each of the two coins short,
        // both covered by the 35 coins it starts on, both played on the table.
        QWidget* histogram = window->histogram();
        const QImage shown
            = window->grab(QRect(histogram->mapTo(window, QPoint(0, 0)), histogram->size()))
                  .toImage();
        QCOMPARE(shown.pixelColor(1, 1), QColor(Qt::white));
        // Bars counted by columns: the share line drawn over them splits their rows.
        int bars = 0;
        bool inBar = false;
        for (int x = 0; x < shown.width(); ++x) {
            bool bar = false;
            for (int y = 0; y < shown.height() && !bar; ++y)
                bar = shown.pixelColor(x, y) == QColor(25, 90, 50);
            bars += bar && !inBar;
            inBar = bar;
        }
        QCOMPARE(bars, 2);

        QCOMPARE(window->histogram()->accessibleDescription(),
            QStringLiteral("Bring 35 coins: enough in 2 of 2 meetings (100 %). 2 runs counted: "
                           "class 2, quick 0. 90 %: 35 coins; 95 %: 35 coins."));
    }

    // 100 quick runs fill the histogram and leave the table, the run and its timers alone.
    void quickRunsLeaveTheTableAlone()
    {
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QStringLiteral("表裏裏")));
        RunsWindow* window = openRunsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const std::vector<int> before = tableBalances();
        const std::int64_t due = timers_->nextDue();
        cues_.played.clear();

        QTest::mouseClick(window->findChild<QPushButton*>("quickRuns"), Qt::LeftButton);

        QCOMPARE(tableBalances(), before);
        QCOMPARE(form_->experiment().state().tossNo, 4);
        QCOMPARE(timers_->nextDue(), due);
        QVERIFY(cues_.played.empty());
        QCOMPARE(history_->kept().size(), std::size_t(100));
        QCOMPARE(history_->current().tosses(), 3);
        int fronts = 0;
        for (const morvane::Run& run : history_->kept()) {
            QCOMPARE(run.tosses(), 100);
            for (const auto face : run.faces)
                fronts += face == 1 ? 1 : 0;
        }
        // A generator that handed out one face only, or a rule that swapped halves of the
        // draw, would be far outside 10000 fair tosses' spread (sd 50).
        QVERIFY2(fronts > 4700 && fronts < 5300, qPrintable(QString::number(fronts)));
        QVERIFY(window->histogram()->accessibleDescription().contains(
            QStringLiteral(" 100 runs counted: class 0, quick 100. ")));
    }

    // The window scales to fit as the others do: its chart grows with it, and F11 fills the screen.
    // The window's buttons reach the program's commands, and it carries the program's icon.
    void buttonsReachTheirCommands()
    {
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QStringLiteral("表裏")));
        RunsWindow* window = openRunsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->windowIcon().cacheKey(), form_->windowIcon().cacheKey());
        test::ModalAnswerer answer;
        window->findChild<QPushButton*>(QStringLiteral("saveRuns"))->click();
        QTRY_COMPARE(answer.dialogs, QStringList { QStringLiteral("QFileDialog") });
    }

    // Quick runs draw from the time of day, as the table does: another lesson, other runs.
    void quickRunsAreSeededFromTheTimeOfDay()
    {
        const auto firstQuickRun = [this](float seconds) {
            clock_.seconds = seconds;
            openForm1OnVirtualClock();
            commands_->action("quickRuns", openRunsWindow())->trigger();
            return history_->kept().front().faces;
        };
        QCOMPARE(firstQuickRun(3600.5f), firstQuickRun(3600.5f));
        QVERIFY(firstQuickRun(3600.5f) != firstQuickRun(7200.25f));
        // Seeded once: a second hundred goes on drawing rather than repeating the first.
        QAction* quick = commands_->action("quickRuns", commands_->runsWindow());
        quick->trigger();
        QCOMPARE(history_->kept().size(), std::size_t(200));
        QVERIFY(history_->kept()[0].faces != history_->kept()[100].faces);
    }

    // The window as laid out: chart, histogram and a row of buttons under them, in the design
    // face; none of the buttons takes Enter from the others.
    void laidOutAsDesigned()
    {
        openForm1OnVirtualClock();
        RunsWindow* window = openRunsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCOMPARE(window->chart()->geometry(), QRect(10, 10, 940, 310));
        QCOMPARE(window->histogram()->geometry(), QRect(10, 328, 640, 236));
        QCOMPARE(window->answerArea()->geometry(), QRect(660, 328, 290, 236));
        QCOMPARE(window->font().family(), designFamily());
        const std::pair<const char*, QRect> buttons[] { { "quickRuns", { 10, 604, 156, 32 } },
            { "openRuns", { 172, 604, 120, 32 } }, { "lessons", { 298, 604, 130, 32 } },
            { "clearRuns", { 434, 604, 160, 32 } }, { "saveRuns", { 600, 604, 130, 32 } },
            { "printRuns", { 736, 604, 100, 32 } }, { "closeRuns", { 842, 604, 100, 32 } } };
        for (const auto& [name, rect] : buttons) {
            auto* button = window->findChild<QPushButton*>(name);
            QVERIFY2(button, name);
            QCOMPARE(button->geometry(), rect);
            QVERIFY(!button->autoDefault());
        }
        QCOMPARE(window->findChild<QPushButton*>("quickRuns")->text(),
            QStringLiteral("100 &quick runs"));
        QCOMPARE(QApplication::focusWidget(), window->findChild<QPushButton*>("quickRuns"));
    }

    void scalesToFit()
    {
        openForm1OnVirtualClock();
        RunsWindow* window = openRunsWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Opened at its designed size, the histogram under the chart, both inside the window.
        QCOMPARE(window->size(), RunsWindow::designedSize);
        const auto laidOut = [&](qreal scale) {
            const QRect chart = window->chart()->geometry();
            const QRect histogram = window->histogram()->geometry();
            return window->rect().contains(chart) && window->rect().contains(histogram)
                && histogram.top() > chart.bottom()
                && qAbs(histogram.height() - qRound(236 * scale)) <= 1;
        };
        QVERIFY(laidOut(1));
        QCOMPARE(window->chart()->width(), 940);
        window->resize(RunsWindow::designedSize * 2);
        QTRY_COMPARE(window->chart()->width(), 1880);
        QVERIFY(laidOut(2));
        QTest::keyClick(window, Qt::Key_F11);
        QTRY_VERIFY(window->windowState() & Qt::WindowFullScreen);
    }
};

MORVANE_TEST_MAIN(RunsWindowTest)
#include "runs_window_test.moc"
