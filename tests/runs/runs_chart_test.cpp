#include "RandomSource.h"
#include "RunHistory.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "menu/Commands.h"
#include "runs/BalanceChart.h"
#include "runs/RunsWindow.h"

#include <QBuffer>
#include <QPaintEvent>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QScreen>
#include <QTranslator>
#include <QtTest>
#include <functional>

using namespace morvane;

namespace {

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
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

// What the screen shows of the chart, in the screen's pixels.
QImage shownChart(RunsWindow* window)
{
    BalanceChart* chart = window->chart();
    const QImage whole = window->screen()->grabWindow(window->winId()).toImage();
    const qreal dpr = whole.width() / qreal(window->width());
    const QRect at(chart->mapTo(window, QPoint(0, 0)) * dpr, chart->size() * dpr);
    return whole.copy(at).convertToFormat(QImage::Format_RGB32);
}

bool isRed(const QColor& c)
{
    return c.red() > 150 && c.green() < 80 && c.blue() < 80;
}

bool isBlue(const QColor& c)
{
    return c.blue() > 150 && c.red() < 90 && c.green() < 90;
}

// The designed chart (940 x 310 in the design face at 11.25 pt) puts its plot here; tosses
// 0..100 across it, balances -range..range up it.
constexpr qreal plotLeft = 43.36;
constexpr qreal plotTop = 22.60;
constexpr qreal plotWidth = 883.73;
constexpr qreal plotHeight = 264.81;

QPointF designedPoint(int toss, int balance, int range)
{
    return { plotLeft + plotWidth * toss / 100,
        plotTop + plotHeight / 2 - plotHeight / 2 * balance / range };
}

using Change = std::function<void(test::ShownForm1&, RunsWindow*)>;

// The chart's range for runs whose widest balance is `widest`: the next multiple of 10, at
// least 10.
int rangeFor(int widest)
{
    return std::max(10, (widest + 9) / 10 * 10);
}

} // namespace

Q_DECLARE_METATYPE(Change)

class RunsChartTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

    RunsWindow* openShown()
    {
        openForm1OnVirtualClock();
        RunsWindow* window = openRunsWindow();
        if (window && !QTest::qWaitForWindowExposed(window))
            return nullptr;
        // A screen too small for both windows side by side opens it scaled down beside the
        // main window; the checks compare the whole chart, on the screen, at the designed size.
        if (window && window->size() != RunsWindow::designedSize) {
            window->setGeometry(
                QRect(window->screen()->availableGeometry().topLeft(), RunsWindow::designedSize));
            window->raise();
            if (!QTest::qWaitFor([&] { return window->chart()->size() == QSize(940, 310); }))
                return nullptr;
        }
        return window;
    }

    void pressQuickRuns(RunsWindow* window, int times)
    {
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(window->findChild<QPushButton*>("quickRuns"), Qt::LeftButton);
    }

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^QPainter"))); }

    // After each kind of change the screen holds what a chart drawn afresh over the same runs
    // shows, pixel for pixel: what is drawn onto the kept picture adds up to the whole.
    void screenMatchesAFreshDrawing_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addRow("a toss inside the range")
            << Change([](auto& f, auto*) { QVERIFY(f.playFaces(QStringLiteral("表"))); });
        QTest::addRow("a toss that grows the range")
            << Change([](auto& f, auto*) { QVERIFY(f.playFaces(faces("裏", 12))); });
        QTest::addRow("toss 35, its lowest point shown")
            << Change([](auto& f, auto*) { QVERIFY(f.playFaces(faces("表裏裏", 10))); });
        QTest::addRow("Init") << Change(
            [](auto& f, auto*) { QTest::mouseClick(f.button("Command2"), Qt::LeftButton); });
        QTest::addRow("quick runs, still lines") << Change([](auto& f, auto*) {
            MersenneRandom random;
            random.reseed(7.5f);
            f.history_->addQuickRuns(random, 30);
        });
        QTest::addRow("quick runs past the lines") << Change([](auto&, RunsWindow* window) {
            QTest::mouseClick(window->findChild<QPushButton*>("quickRuns"), Qt::LeftButton);
        });
        QTest::addRow("a toss over the shades") << Change([](auto& f, RunsWindow* window) {
            QTest::mouseClick(window->findChild<QPushButton*>("quickRuns"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QVERIFY(f.playFaces(QStringLiteral("裏")));
        });
        QTest::addRow("Init over the shades") << Change([](auto& f, RunsWindow* window) {
            QTest::mouseClick(window->findChild<QPushButton*>("quickRuns"), Qt::LeftButton);
            QCoreApplication::processEvents();
            QTest::mouseClick(f.button("Command2"), Qt::LeftButton);
        });
        QTest::addRow("a complete run, quick runs after it, then Init")
            << Change([](auto& f, RunsWindow* window) {
                   QVERIFY(f.playFaces(faces("表裏", 48)));
                   QTest::mouseClick(window->findChild<QPushButton*>("quickRuns"), Qt::LeftButton);
                   QTest::mouseClick(f.button("Command2"), Qt::LeftButton);
               });
        QTest::addRow("the window resized") << Change([](auto&, RunsWindow* window) {
            window->resize(1300, 900);
            QTRY_COMPARE(window->chart()->width(), 1273);
        });
        QTest::addRow("the lesson cleared, the same quick runs again")
            << Change([](auto& f, auto*) {
                   f.history_->clearKept();
                   MersenneRandom random;
                   random.reseed(3.5f);
                   f.history_->addQuickRuns(random, 60);
               });
        QTest::addRow("the lesson cleared")
            << Change([](auto& f, auto*) { f.history_->clearKept(); });
    }
    void screenMatchesAFreshDrawing()
    {
        QFETCH(Change, change);
        RunsWindow* window = openShown();
        QVERIFY(window);
        // A class run kept, 60 quick ones, and a run going on the table.
        QVERIFY(playFaces(faces("裏裏表", 14)));
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        MersenneRandom random;
        random.reseed(3.5f);
        history_->addQuickRuns(random, 60);
        QVERIFY(playFaces(QStringLiteral("表裏")));
        PaintCounter painted(window->chart());
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::processEvents();

        painted.paints = 0;
        change(*this, window);
        if (QTest::currentTestFailed())
            return;
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::processEvents();
        const QImage shown = shownChart(window);

        RunsWindow fresh(*history_);
        fresh.resize(window->size());
        QVERIFY(test::showWindow(fresh, test::Shown::Exposed));
        QTRY_COMPARE(fresh.chart()->size(), window->chart()->size());
        QCoreApplication::processEvents();
        const QImage expected = shownChart(&fresh);
        if (shown != expected) {
            shown.save(QDir::temp().filePath(QStringLiteral("runs_chart_shown.png")));
            expected.save(QDir::temp().filePath(QStringLiteral("runs_chart_fresh.png")));
        }
        QVERIFY2(shown == expected, "see runs_chart_shown.png and runs_chart_fresh.png");
    }

    // The window's chart is the page's drawing at the screen's pixels: a cached picture scaled
    // up would blur every edge (run with QT_SCALE_FACTOR=2 as well).
    void shownAtTheScreensPixels()
    {
        RunsWindow* window = openShown();
        QVERIFY(window);
        QVERIFY(playFaces(faces("裏裏表", 14)));
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        PaintCounter painted(window->chart());
        pressQuickRuns(window, 1);
        QVERIFY(playFaces(faces("表裏表", 13)));
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::processEvents();
        const QImage shown = shownChart(window);
        const qreal dpr = window->devicePixelRatio();
        QCOMPARE(shown.size(), window->chart()->size() * dpr);

        QImage drawn(shown.size(), QImage::Format_RGB32);
        drawn.setDevicePixelRatio(dpr);
        {
            QPainter painter(&drawn);
            BalanceChart::paintChart(
                painter, QRectF(window->chart()->rect()), *history_, window->chart()->font());
        }
        drawn.setDevicePixelRatio(1);
        if (shown != drawn) {
            shown.save(QDir::temp().filePath(QStringLiteral("runs_chart_shown.png")));
            drawn.save(QDir::temp().filePath(QStringLiteral("runs_chart_drawn.png")));
        }
        QVERIFY2(shown == drawn, "see runs_chart_shown.png and runs_chart_drawn.png");
    }

    // The mark at toss 35 stands at toss 35 of the designed plot, and a run of 35 backs, which
    // widens the range to 40, stays inside it.
    void markAndRunStandInThePlot()
    {
        RunsWindow* window = openShown();
        QVERIFY(window);
        QVERIFY(playFaces(faces("裏", 35)));
        QTRY_VERIFY(isBlue(shownChart(window).pixelColor(designedPoint(35, -35, 40).toPoint())));
        const QImage shown = shownChart(window);
        const QRect plot = QRectF(plotLeft, plotTop, plotWidth, plotHeight).toAlignedRect();

        // The dashed mark: its red columns between the labels at the top and the bottom.
        const int markX = qRound(designedPoint(35, 0, 40).x());
        int redAtMark = 0;
        for (int y = plot.top() + 5; y < plot.bottom() - 5; ++y) {
            for (int x = plot.left(); x < plot.right(); ++x) {
                // Apart from the lowest point's ring and words, beside it.
                const bool byLowest
                    = x > markX - 20 && qAbs(y - designedPoint(35, -35, 40).y()) < 45;
                if (isRed(shown.pixelColor(x, y)) && qAbs(x - markX) > 1 && !byLowest)
                    QFAIL(qPrintable(QStringLiteral("red at %1,%2").arg(x).arg(y)));
            }
            redAtMark += isRed(shown.pixelColor(markX, y)) ? 1 : 0;
        }
        QVERIFY2(redAtMark > plot.height() / 3, qPrintable(QString::number(redAtMark)));

        // The line: every blue pixel inside the plot, the lowest one at balance -35 (out of 40).
        int lowestBlue = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (!isBlue(shown.pixelColor(x, y)))
                    continue;
                QVERIFY2(plot.adjusted(-3, -3, 3, 3).contains(x, y),
                    qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                lowestBlue = qMax(lowestBlue, y);
            }
        }
        QVERIFY(qAbs(lowestBlue - designedPoint(35, -35, 40).y()) <= 4);
    }

    // The ring around the current run's lowest point by toss 35, where the run's tosses put it:
    // down to -4 at toss 8, up to 7 at toss 35; nothing before toss 35.
    void lowestPointIsRinged()
    {
        RunsWindow* window = openShown();
        QVERIFY(window);
        const QString run = QStringLiteral("表裏裏裏表裏裏裏") + faces("表", 9) + faces("裏表", 8)
            + QStringLiteral("表表");
        QCOMPARE(run.size(), 35);
        const QPointF centre = designedPoint(8, -4, 10);
        // Red within the ring's reach of its centre: the ring only, the mark is far away.
        const auto ringPixels = [&](const QImage& image) {
            std::vector<QPointF> red;
            for (int y = int(centre.y()) - 16; y <= int(centre.y()) + 16; ++y) {
                for (int x = int(centre.x()) - 16; x <= int(centre.x()) + 16; ++x) {
                    const QPointF at(x + 0.5, y + 0.5);
                    if (QLineF(at, centre).length() <= 14 && isRed(image.pixelColor(x, y)))
                        red.push_back(at);
                }
            }
            return red;
        };
        QVERIFY(playFaces(run.left(34)));
        QTRY_VERIFY(isBlue(shownChart(window).pixelColor(designedPoint(34, 6, 10).toPoint())));
        QVERIFY(ringPixels(shownChart(window)).empty());

        QVERIFY(playFaces(run.right(1)));
        QTRY_VERIFY(ringPixels(shownChart(window)).size() > 20);
        const QImage shown = shownChart(window);
        // The ring stands around the point: as far left of it as right, its bottom a radius
        // below (the line crosses its top).
        const std::vector<QPointF> ring = ringPixels(shown);
        qreal left = 1e9, right = -1e9, bottom = -1e9;
        for (const QPointF& at : ring) {
            left = qMin(left, at.x());
            right = qMax(right, at.x());
            bottom = qMax(bottom, at.y());
        }
        QVERIFY2(qAbs((left + right) / 2 - centre.x()) < 1,
            qPrintable(QStringLiteral("%1..%2").arg(left).arg(right)));
        QVERIFY2(bottom - centre.y() > 9 && bottom - centre.y() < 14.5,
            qPrintable(QString::number(bottom - centre.y())));
        // Its words beside it, in the mark's red.
        int redWords = 0;
        for (int y = int(centre.y()) + 12; y <= int(centre.y()) + 40; ++y)
            for (int x = int(centre.x()) + 12; x <= int(centre.x()) + 200; ++x)
                redWords += isRed(shown.pixelColor(x, y)) ? 1 : 0;
        QVERIFY2(redWords > 30, qPrintable(QString::number(redWords)));
    }

    // A run played on the table is drawn in the class's orange, a quick one in grey, an opened one
    // in a darker grey.
    void classRunsInTheirColour()
    {
        RunsWindow* window = openShown();
        QVERIFY(window);
        QVERIFY(playFaces(faces("裏", 8)));
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QTRY_VERIFY(history_->currentKeptIndex() < 0);
        PaintCounter painted(window->chart());
        pressQuickRuns(window, 1);
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::processEvents();
        const int range = rangeFor(history_->widestBalance());
        const QColor classRun
            = shownChart(window).pixelColor(designedPoint(6, -6, range).toPoint());
        QVERIFY2(classRun.red() > classRun.green() + 30 && classRun.green() > classRun.blue() + 20,
            qPrintable(classRun.name()));
        // The first step up twice, where a quarter of the quick runs pass; grey, with no hue.
        const QPointF step = (designedPoint(1, 1, range) + designedPoint(2, 2, range)) / 2;
        const QColor quick = shownChart(window).pixelColor(step.toPoint());
        QVERIFY2(
            qAbs(quick.red() - quick.blue()) < 6 && quick.red() < 200, qPrintable(quick.name()));
        // An opened run, from a file, in a darker grey than one quick run would leave.
        Run opened;
        opened.faces.assign(100, 1);
        painted.paints = 0;
        history_->clearKept();
        history_->addOpenedRuns({ opened });
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::processEvents();
        const int openedRange = rangeFor(history_->widestBalance());
        const QColor openedRun
            = shownChart(window).pixelColor(designedPoint(60, 60, openedRange).toPoint());
        QVERIFY2(qAbs(openedRun.red() - openedRun.blue()) < 6 && openedRun.red() < 215,
            qPrintable(openedRun.name()));
    }

    // Above the plot's right end, a stroke and a word for each kind of run drawn faded: none while
    // the only run is the one on the table, the class's orange once it is kept, then the quick
    // runs' grey after it.
    void legendNamesTheKindsDrawn()
    {
        RunsWindow* window = openShown();
        QVERIFY(window);
        const auto legend = [&] {
            const QImage shown = shownChart(window);
            struct {
                int orange = 0, grey = 0, other = 0;
                qreal orangeX = 0, greyX = 0;
            } found;
            for (int y = 0; y < int(plotTop) - 1; ++y) {
                for (int x = int(plotLeft + plotWidth * 0.6); x < int(plotLeft + plotWidth); ++x) {
                    const QColor c = shown.pixelColor(x, y);
                    if (c.red() > 200 && c.green() > 100 && c.green() < 200 && c.blue() < 120) {
                        ++found.orange;
                        found.orangeX += x;
                    } else if (c.red() == c.blue() && c.red() > 140 && c.red() < 200) {
                        ++found.grey;
                        found.greyX += x;
                    } else if (c != Qt::white) {
                        ++found.other;
                    }
                }
            }
            found.orangeX /= qMax(1, found.orange);
            found.greyX /= qMax(1, found.grey);
            return found;
        };
        PaintCounter painted(window->chart());
        QVERIFY(playFaces(faces("表裏", 50)));
        QTRY_VERIFY(history_->currentKeptIndex() == 0 && painted.paints > 0);
        QCoreApplication::processEvents();
        QCOMPARE(legend().orange + legend().grey + legend().other, 0);

        painted.paints = 0;
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::processEvents();
        QVERIFY(legend().orange > 20);
        QVERIFY(legend().other > 20); // its word

        painted.paints = 0;
        pressQuickRuns(window, 1);
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::processEvents();
        const auto both = legend();
        QVERIFY(both.orange > 20 && both.grey > 20);
        QVERIFY2(both.orangeX < both.greyX - 40,
            qPrintable(QStringLiteral("%1 %2").arg(both.orangeX).arg(both.greyX)));
    }

    // Up to the threshold the quick runs are faint lines, whose pile never gets darker than their
    // grey; past it, each step is shaded by how many runs take it, the busiest dark.
    void densityPastTheThreshold_data()
    {
        QTest::addColumn<int>("presses");
        QTest::addColumn<bool>("shaded");
        QTest::addRow("100 runs: lines") << 1 << false;
        QTest::addRow("200 runs: shaded") << 2 << true;
    }
    void densityPastTheThreshold()
    {
        QFETCH(int, presses);
        QFETCH(bool, shaded);
        RunsWindow* window = openShown();
        QVERIFY(window);
        PaintCounter painted(window->chart());
        pressQuickRuns(window, presses);
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::processEvents();
        // A quarter of the runs go up twice first: from (1, 1) to (2, 2).
        const QImage shown = shownChart(window);
        const int range = rangeFor(history_->widestBalance());
        const QPointF step = (designedPoint(1, 1, range) + designedPoint(2, 2, range)) / 2;
        const int grey = shown.pixelColor(step.toPoint()).red();
        QVERIFY2(shaded ? grey < 90 : grey > 110, qPrintable(QString::number(grey)));
        QCOMPARE(window->chart()->accessibleDescription().contains(
                     QStringLiteral("Shaded by how many runs take each step.")),
            shaded);
    }

    // On a PDF the faded runs are one picture: the file is about as large for 10,000 runs as for
    // 100, where one path per run would make it a hundred times larger.
    void pdfDoesNotGrowWithTheRuns()
    {
        const auto pdfBytes = [](int runs) {
            RunHistory history;
            MersenneRandom random;
            random.reseed(11.5f);
            history.addQuickRuns(random, runs);
            QBuffer file;
            file.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&file);
            pdf.setResolution(1200);
            {
                QPainter painter(&pdf);
                const QRectF page(0, 0, pdf.width(), pdf.width() * 0.6);
                // As the page sizes its text: in the device's pixels.
                QFont font;
                font.setPixelSize(pdf.width() / 120);
                BalanceChart::paintChart(painter, page, history, font);
            }
            // The faded runs as an image and its mask, the only ones on the page.
            const QByteArray bytes = file.data();
            return bytes.count("/Subtype /Image") == 2 ? bytes.size() : -1;
        };
        const qint64 hundred = pdfBytes(100);
        const qint64 tenThousand = pdfBytes(10000);
        QVERIFY(hundred > 0 && tenThousand > 0);
        QVERIFY2(tenThousand < hundred * 2 && tenThousand < 3'000'000,
            qPrintable(QStringLiteral("%1 and %2 bytes").arg(hundred).arg(tenThousand)));
    }

    // The shades follow the runs' own steps: 60 runs that zig-zag between 0 and 1 and 60 between
    // 0 and -1 shade those steps alike and darkest, and leave every other step white.
    void densityFollowsTheSteps()
    {
        RunsWindow* window = openShown();
        QVERIFY(window);
        std::vector<Run> runs;
        for (const std::int8_t first : { 1, 2 }) {
            Run run;
            for (int k = 0; k < 100; ++k)
                run.faces.push_back(k % 2 == 0 ? first : std::int8_t(3 - first));
            runs.insert(runs.end(), 60, run);
        }
        PaintCounter painted(window->chart());
        history_->addOpenedRuns(runs);
        QTRY_VERIFY(painted.paints > 0);
        QCoreApplication::processEvents();
        const QImage shown = shownChart(window);
        // A point of the designed plot between the tosses and balances, range 10.
        const auto at = [&](qreal toss, qreal balance) {
            return shown.pixelColor(QPointF(plotLeft + plotWidth * toss / 100,
                plotTop + plotHeight / 2 - plotHeight / 20 * balance)
                                        .toPoint());
        };
        for (const auto& [toss, balance] :
            { std::pair { 50.5, 0.5 }, { 50.5, -0.5 }, { 51.5, 0.5 }, { 51.5, -0.5 } }) {
            const QColor c = at(toss, balance);
            QVERIFY2(c.red() < 60 && c.red() == c.blue(),
                qPrintable(QStringLiteral("%1, %2: %3").arg(toss).arg(balance).arg(c.name())));
        }
        for (const auto& [toss, balance] :
            { std::pair { 50.5, 2.5 }, { 50.5, -2.5 }, { 51.5, 1.5 }, { 51.5, -1.5 } })
            QCOMPARE(at(toss, balance), QColor(Qt::white));
    }

    // However many runs there are, the description is two or three sentences, in the user's
    // language.
    void descriptionStaysShort()
    {
        RunsWindow* window = openShown();
        QVERIFY(window);
        QCOMPARE(
            window->chart()->accessibleDescription(), QStringLiteral("Current run: no toss yet."));
        QVERIFY(playFaces(faces("裏", 3)));
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QVERIFY(playFaces(faces("裏", 36)));
        pressQuickRuns(window, 10);
        QCOMPARE(history_->kept().size(), std::size_t(1001));
        const QString description = window->chart()->accessibleDescription();
        QCOMPARE(description,
            QStringLiteral(
                "Current run: tosses: 36, lowest balance by toss 35: -35, balance at "
                "the end: -36.\nDrawn behind it: 1001 runs, of which played in class: 1.\n"
                "Shaded by how many runs take each step."));

        QTranslator japanese;
        QVERIFY(japanese.load(QStringLiteral(":/i18n/morvane_ja.qm")));
        QCoreApplication::installTranslator(&japanese);
        const auto inJapanese = [&](const std::function<void()>& change) {
            QCoreApplication::installTranslator(&japanese);
            change();
            QCoreApplication::removeTranslator(&japanese);
            return window->chart()->accessibleDescription();
        };
        QCOMPARE(inJapanese([&] { pressQuickRuns(window, 1); }),
            QStringLiteral("今の実験：回数：36、35回目までの最低のおつりの枚数：-35、最後のおつりの"
                           "枚数：-36。\n後ろに描いた実験：1101回（うち授業：1回）。\n"
                           "線の濃さは、そこを通った実験の数です。"));
        QCOMPARE(inJapanese([&] { QTest::mouseClick(button("Command2"), Qt::LeftButton); }),
            QStringLiteral(
                "今の実験：まだ投げていません。\n後ろに描いた実験：1102回（うち授業：2回）。\n"
                "線の濃さは、そこを通った実験の数です。"));
        QCOMPARE(inJapanese([&] { QVERIFY(playFaces(faces("表", 3))); }),
            QStringLiteral("今の実験：回数：3、35回目に届かず、最後のおつりの枚数：3。\n"
                           "後ろに描いた実験：1102回（うち授業：2回）。\n"
                           "線の濃さは、そこを通った実験の数です。"));
    }
};

MORVANE_TEST_MAIN(RunsChartTest)
#include "runs_chart_test.moc"
