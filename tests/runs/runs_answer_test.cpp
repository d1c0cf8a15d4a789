#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "menu/Commands.h"
#include "runs/AnswerPanel.h"
#include "runs/AnswerText.h"
#include "runs/LowestHistogram.h"
#include "runs/RunsWindow.h"

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QPaintEngine>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

using namespace morvane;

namespace {

// The bars' colours as the class sees them: covered by the k coins or not, and the runs of each
// played on the table, stacked at the bottom.
const QColor covered { 60, 150, 90 };
const QColor uncovered { 215, 130, 60 };
const QColor coveredPlayed { 25, 90, 50 };
const QColor uncoveredPlayed { 150, 70, 20 };

// Runs lacking 0, 0, 1 ... coins by toss 35, one number per run: `coins` backs, then fronts.
std::vector<Run> runsShortBy(const QList<int>& shorts)
{
    std::vector<Run> runs;
    for (const int coins : shorts) {
        Run run;
        run.faces.assign(std::size_t(coins), std::int8_t(2));
        run.faces.resize(std::size_t(participants), std::int8_t(1));
        runs.push_back(run);
    }
    return runs;
}

// The faces of a run on the table that lacks `coins` by toss 35, and `more` tosses after it.
QString playedShortBy(int coins, int more = 0)
{
    return QString(coins, QChar(u'裏')) + QString(participants - coins + more, QChar(u'表'));
}

struct Bar {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    int playedTop = -1; // where the played runs' colour starts, -1 without any
    QColor colour;
    double centre() const { return (left + right) / 2.0; }
    int height() const { return bottom - top + 1; }
};

bool isBarColour(const QColor& c)
{
    return c == covered || c == uncovered || c == coveredPlayed || c == uncoveredPlayed;
}

// The bars on a picture of the histogram, left to right: runs of columns holding a bar's colour.
std::vector<Bar> barsOn(const QImage& image)
{
    std::vector<Bar> bars;
    bool inBar = false;
    for (int x = 0; x < image.width(); ++x) {
        int top = -1;
        int bottom = -1;
        int playedTop = -1;
        QColor colour;
        for (int y = 0; y < image.height(); ++y) {
            const QColor c = image.pixelColor(x, y);
            if (!isBarColour(c))
                continue;
            if (top < 0) {
                top = y;
                colour = c;
            }
            bottom = y;
            if ((c == coveredPlayed || c == uncoveredPlayed) && playedTop < 0)
                playedTop = y;
        }
        if (top < 0) {
            inBar = false;
            continue;
        }
        if (!inBar)
            bars.push_back({ x, x, top, bottom, playedTop, colour });
        Bar& bar = bars.back();
        bar.right = x;
        bar.top = std::min(bar.top, top);
        bar.bottom = std::max(bar.bottom, bottom);
        if (playedTop >= 0)
            bar.playedTop = bar.playedTop < 0 ? playedTop : std::min(bar.playedTop, playedTop);
        inBar = true;
    }
    return bars;
}

// Records the words a painter writes, where it writes them, and draws nothing: the page's call
// of the histogram, on a device of any size.
class TextRecorder : public QPaintEngine {
public:
    struct Text {
        QRectF rect;
        QString text;
    };
    std::vector<Text> texts;

    TextRecorder()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override { }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
    void drawPath(const QPainterPath&) override { }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QFontMetricsF metrics(item.font());
        texts.push_back({ QRectF(at.x(), at.y() - metrics.ascent(), item.width(),
                              metrics.ascent() + metrics.descent()),
            item.text() });
    }
    Type type() const override { return QPaintEngine::User; }
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(QSize size)
        : size_(size)
    {
    }
    TextRecorder recorder;
    QPaintEngine* paintEngine() const override { return const_cast<TextRecorder*>(&recorder); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    QSize size_;
};

// Stands in for a screen reader that has switched Qt's accessibility on: what it would read as
// the histogram's description changes.
QStringList heardDescriptions;

void recordDescription(QAccessibleEvent* event)
{
    if (event->type() != QAccessible::DescriptionChanged)
        return;
    if (QAccessibleInterface* iface = event->accessibleInterface())
        heardDescriptions << iface->text(QAccessible::Description);
}

class ActiveReader {
public:
    ActiveReader()
    {
        heardDescriptions.clear();
        QAccessible::installUpdateHandler(recordDescription);
        bridge()->setActive(true);
    }
    ~ActiveReader()
    {
        bridge()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }
    static QPlatformAccessibility* bridge()
    {
        return QGuiApplicationPrivate::platformIntegration()->accessibility();
    }
};

} // namespace

class RunsAnswerTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

    RunsWindow* window_ = nullptr;

    // The runs window on the main window, shown, with `shorts` opened.
    void openWithRuns(const QList<int>& shorts)
    {
        openForm1OnVirtualClock();
        window_ = openRunsWindow();
        QVERIFY(window_);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        // Beside the main window the screen has room for it only scaled down; the checks are
        // written for the designed size.
        window_->setGeometry(
            QRect(window_->screen()->availableGeometry().topLeft(), RunsWindow::designedSize));
        QTRY_COMPARE(window_->histogram()->size(), QSize(640, 236));
        QTRY_COMPARE(window_->answerArea()->size(), QSize(290, 236));
        if (QLayout* layout = window_->answerArea()->layout())
            layout->activate();
        if (!shorts.isEmpty())
            history_->addOpenedRuns(runsShortBy(shorts));
    }
    LowestHistogram* histogram() const { return window_->histogram(); }
    AnswerPanel* panel() const { return qobject_cast<AnswerPanel*>(window_->answerArea()); }
    QString shownSentence() const { return panel()->sentenceLabel()->text(); }
    // What the screen holds where the histogram stands.
    QImage shownHistogram() const
    {
        const QPoint at = histogram()->mapTo(window_, QPoint(0, 0));
        return window_->screen()
            ->grabWindow(
                window_->winId(), at.x(), at.y(), histogram()->width(), histogram()->height())
            .toImage();
    }
    // The bars once `count` of them are on the screen.
    [[nodiscard]] bool waitForBars(std::size_t count, std::vector<Bar>& bars) const
    {
        QDeadlineTimer deadline(5000);
        do {
            QCoreApplication::processEvents();
            bars = barsOn(shownHistogram());
            if (bars.size() == count)
                return true;
            QTest::qWait(10);
        } while (!deadline.hasExpired());
        return false;
    }

private slots:
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("^QPainter"))); }

    // The sentence under the histogram, for the k that starts it and for k picked in the box,
    // over every run or over the class's own.
    void sentenceForAKnownHistory_data()
    {
        QTest::addColumn<QList<int>>("opened");
        QTest::addColumn<QList<int>>("played"); // kept from the table, in this order
        QTest::addColumn<int>("coins"); // -1: as the window starts
        QTest::addColumn<bool>("classOnly");
        QTest::addColumn<QString>("sentence");
        const QList<int> tenRuns { 0, 0, 0, 0, 1, 1, 1, 2, 2, 3 };
        QTest::newRow("starts on the 90 % mark") << tenRuns << QList<int> {} << -1 << false
                                                 << "Bring 2 coins: enough in 9 of 10 meetings "
                                                    "(90 %). A fair coin: 38.2 %.";
        QTest::newRow("one coin, in the singular")
            << tenRuns << QList<int> {} << 1 << false
            << "Bring 1 coin: enough in 7 of 10 meetings (70 %). A fair coin: 26.4 %.";
        QTest::newRow("none") << tenRuns << QList<int> {} << 0 << false
                              << "Bring 0 coins: enough in 4 of 10 meetings (40 %). A fair coin: "
                                 "13.2 %.";
        QTest::newRow("more than any run lacked")
            << tenRuns << QList<int> {} << 9 << false
            << "Bring 9 coins: enough in 10 of 10 meetings (100 %). A fair coin: 91.0 %.";
        QTest::newRow("the class's runs alone")
            << tenRuns << QList<int> { 5, 1, 0 } << 1 << true
            << "Bring 1 coin: enough in 2 of 3 meetings (66 %). A fair coin: 26.4 %.";
        QTest::newRow("the class's runs among the others")
            << tenRuns << QList<int> { 5, 1, 0 } << 1 << false
            << "Bring 1 coin: enough in 9 of 13 meetings (69 %). A fair coin: 26.4 %.";
        QTest::newRow("the class's runs alone, none played")
            << tenRuns << QList<int> {} << -1 << true
            << "Bring 2 coins: enough in 0 of 0 meetings (0 %). A fair coin: 38.2 %.";
    }
    void sentenceForAKnownHistory()
    {
        QFETCH(QList<int>, opened);
        QFETCH(QList<int>, played);
        QFETCH(int, coins);
        QFETCH(bool, classOnly);
        QFETCH(QString, sentence);
        openWithRuns(opened);
        for (const int shortBy : played) {
            QVERIFY(playFaces(playedShortBy(shortBy)));
            QTest::mouseClick(button("Command2"), Qt::LeftButton);
        }
        if (coins >= 0)
            panel()->coinsBox()->setValue(coins);
        if (classOnly)
            panel()->classOnlyBox()->click();
        QCOMPARE(shownSentence(), sentence);
        QVERIFY(panel()->sentenceLabel()->wordWrap());
        QVERIFY(panel()->sentenceLabel()->isVisible());
        // Laid out in the panel: the box after its label, the check box and the sentence under.
        const auto place = [this](const char* name) {
            auto* widget = panel()->findChild<QWidget*>(QLatin1String(name));
            return widget ? QRect(widget->mapTo(panel(), QPoint(0, 0)), widget->size()) : QRect();
        };
        const QRect label = place("coinsToBringLabel");
        const QRect box = place("coinsToBring");
        const QRect check = place("classRunsOnly");
        const QRect words = place("answerSentence");
        for (const QRect& r : { label, box, check, words })
            QVERIFY(panel()->rect().contains(r) && !r.isEmpty());
        QVERIFY(label.right() < box.left() && qAbs(label.center().y() - box.center().y()) <= 2);
        QCOMPARE(label.left(), 0); // in line with the histogram's top, beside it
        QCOMPARE(box.top(), 0);
        QVERIFY(box.bottom() < check.top() && check.bottom() < words.top());
        QVERIFY2(words.height() >= 3 * panel()->fontMetrics().height(),
            qPrintable(QString::number(words.height())));
        // The sentence starts at the top of its room, under the check box, on the screen.
        const int line = panel()->fontMetrics().height();
        const auto darkRows = [&](int from, int to) {
            const QPoint at = panel()->mapTo(window_, words.topLeft());
            const QImage image = window_->screen()
                                     ->grabWindow(window_->winId(), at.x(), at.y() + from,
                                         words.width(), to - from)
                                     .toImage();
            int dark = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    dark += image.pixelColor(x, y).lightness() < 100;
            }
            return dark;
        };
        QTRY_VERIFY(darkRows(0, line * 2) > 20);
        QCOMPARE(darkRows(words.height() / 2, words.height()), 0);
    }

    // k starts where the runs first reach 90 %; the screen reader hears where 90 and 95 % fall.
    void marksPickTheirCoins_data()
    {
        QTest::addColumn<QList<int>>("shorts");
        QTest::addColumn<int>("coins90");
        QTest::addColumn<int>("coins95");
        QTest::newRow("ten runs, 90 % just reached")
            << QList<int> { 0, 0, 0, 0, 1, 1, 1, 2, 2, 3 } << 2 << 3;
        QTest::newRow("both marks on one bar") << QList<int> { 0, 4 } << 4 << 4;
        QTest::newRow("a long tail")
            << QList<int> { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 12 } << 0 << 1;
        QTest::newRow("one run") << QList<int> { 7 } << 7 << 7;
    }
    void marksPickTheirCoins()
    {
        QFETCH(QList<int>, shorts);
        QFETCH(int, coins90);
        QFETCH(int, coins95);
        openWithRuns(shorts);
        QCOMPARE(histogram()->coins(), coins90);
        QCOMPARE(panel()->coinsBox()->value(), coins90);
        const QString description = histogram()->accessibleDescription();
        const auto coinsWord = [](int coins) {
            return coins == 1 ? QStringLiteral("1 coin") : QStringLiteral("%1 coins").arg(coins);
        };
        QVERIFY2(description.contains(QStringLiteral("90 %: ") + coinsWord(coins90)),
            qPrintable(description));
        QVERIFY2(description.contains(QStringLiteral("95 %: ") + coinsWord(coins95)),
            qPrintable(description));
    }

    // The keys on the histogram, the box and a click on a bar all set k; the sentence follows,
    // and the class's choice stays as more runs arrive.
    void everyWayMovesK_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("coins");
        QTest::addColumn<QString>("sentence");
        const char* one = "Bring 1 coin: enough in 7 of 10 meetings (70 %). A fair coin: 26.4 %.";
        const char* three
            = "Bring 3 coins: enough in 10 of 10 meetings (100 %). A fair coin: 50.0 %.";
        QTest::newRow("Left") << "Left" << 1 << one;
        QTest::newRow("Down") << "Down" << 1 << one;
        QTest::newRow("Right") << "Right" << 3 << three;
        QTest::newRow("Up") << "Up" << 3 << three;
        QTest::newRow("Left twice, then Right") << "Left Left Right" << 1 << one;
        QTest::newRow("Left below none stays at none")
            << "Left Left Left" << 0
            << "Bring 0 coins: enough in 4 of 10 meetings (40 %). A fair coin: 13.2 %.";
        QTest::newRow("box") << "box 3" << 3 << three;
        QTest::newRow("click on the bar of 1") << "click 1" << 1 << one;
        QTest::newRow("click on the bar of 3") << "click 3" << 3 << three;
    }
    void everyWayMovesK()
    {
        QFETCH(QString, way);
        QFETCH(int, coins);
        QFETCH(QString, sentence);
        openWithRuns({ 0, 0, 0, 0, 1, 1, 1, 2, 2, 3 });
        QSignalSpy changes(histogram(), &LowestHistogram::coinsChanged);
        std::vector<Bar> bars;
        QVERIFY(waitForBars(4, bars));
        const QStringList steps = way.split(u' ');
        if (steps[0] == QLatin1String("box")) {
            panel()->coinsBox()->setFocus();
            panel()->coinsBox()->selectAll();
            QTest::keyClicks(panel()->coinsBox(), steps[1]);
        } else if (steps[0] == QLatin1String("click")) {
            const Bar& bar = bars[std::size_t(steps[1].toInt())];
            QTest::mouseClick(histogram(), Qt::LeftButton, {},
                QPoint(int(bar.centre()), (bar.top + bar.bottom) / 2));
        } else {
            histogram()->setFocus();
            for (const QString& key : steps) {
                QTest::keyClick(histogram(),
                    key == QLatin1String("Left")        ? Qt::Key_Left
                        : key == QLatin1String("Right") ? Qt::Key_Right
                        : key == QLatin1String("Up")    ? Qt::Key_Up
                                                        : Qt::Key_Down);
            }
        }
        QCOMPARE(histogram()->coins(), coins);
        QCOMPARE(changes.last().first().toInt(), coins);
        QCOMPARE(panel()->coinsBox()->value(), coins);
        QCOMPARE(shownSentence(), sentence);
        QVERIFY(histogram()->accessibleDescription().startsWith(
            sentence.left(sentence.indexOf(QStringLiteral(" A fair")))));
        // More runs: the choice stays, the sentence counts them.
        history_->addOpenedRuns(runsShortBy({ 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 }));
        QCOMPARE(histogram()->coins(), coins);
        QVERIFY2(shownSentence().contains(QStringLiteral(" of 20 meetings")),
            qPrintable(shownSentence()));
    }

    // Until the class picks, k follows the 90 % mark as runs arrive; with no run it is -1.
    void followsTheMarkUntilPicked()
    {
        openWithRuns({});
        QCOMPARE(histogram()->coins(), -1);
        QSignalSpy changes(histogram(), &LowestHistogram::coinsChanged);
        // A click with nothing counted picks nothing.
        QTest::mouseClick(histogram(), Qt::LeftButton, {}, histogram()->rect().center());
        QCOMPARE(histogram()->coins(), -1);
        const struct {
            QList<int> more;
            int coins;
        } steps[] { { { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, 0 }, { { 6, 6 }, 6 },
            { { 1, 1, 1, 1, 1, 1, 1, 1 }, 1 }, { { 3, 3, 3, 3, 3, 3, 3, 3, 3 }, 3 } };
        QList<int> seen;
        for (const auto& step : steps) {
            history_->addOpenedRuns(runsShortBy(step.more));
            QCOMPARE(histogram()->coins(), step.coins);
            seen << step.coins;
        }
        QCOMPARE(changes.size(), 4);
        QCOMPARE(changes.last().first().toInt(), 3);
        // Only the left button picks.
        QTest::mouseClick(histogram(), Qt::RightButton, {},
            QPoint(histogram()->width() / 4, histogram()->height() / 2));
        QCOMPARE(histogram()->coins(), 3);
        QVERIFY(!histogram()->picked());
        // A fresh lesson: no run counted, no k.
        history_->clearKept();
        QCOMPARE(histogram()->coins(), -1);
    }

    // The bars as the screen shows them: one per coins short, 0 on the left, heights by their
    // counts, evenly spaced, those the k coins cover in one colour and the rest in another.
    void barsOnTheScreen_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<bool>>("coveredBars");
        QTest::newRow("k at 90 %: 2") << "" << QList<bool> { true, true, true, false };
        QTest::newRow("one coin") << "Left" << QList<bool> { true, true, false, false };
        QTest::newRow("none") << "Left Left" << QList<bool> { true, false, false, false };
        QTest::newRow("all") << "Right" << QList<bool> { true, true, true, true };
    }
    void barsOnTheScreen()
    {
        QFETCH(QString, keys);
        QFETCH(QList<bool>, coveredBars);
        openWithRuns({ 0, 0, 0, 0, 1, 1, 1, 2, 2, 3 });
        histogram()->setFocus();
        for (const QString& key : keys.split(u' ', Qt::SkipEmptyParts))
            QTest::keyClick(
                histogram(), key == QLatin1String("Left") ? Qt::Key_Left : Qt::Key_Right);
        std::vector<Bar> bars;
        QVERIFY(waitForBars(4, bars));
        QTRY_VERIFY((bars = barsOn(shownHistogram()),
            bars.size() == 4 && (bars[1].colour == covered) == coveredBars[1]));
        const double counts[] { 4, 3, 2, 1 };
        const double slot = (bars[3].centre() - bars[0].centre()) / 3;
        QVERIFY2(slot > 30, qPrintable(QString::number(slot))); // 11 slots over ~560 pixels
        for (std::size_t k = 0; k < 4; ++k) {
            const Bar& bar = bars[k];
            const QString where = QStringLiteral("bar %1: %2..%3 x %4..%5")
                                      .arg(k)
                                      .arg(bar.left)
                                      .arg(bar.right)
                                      .arg(bar.top)
                                      .arg(bar.bottom);
            QVERIFY2(qAbs(bar.height() - bars[0].height() * counts[k] / 4) <= 2, qPrintable(where));
            QVERIFY2(
                qAbs(bar.centre() - bars[0].centre() - slot * double(k)) <= 1.5, qPrintable(where));
            QCOMPARE(bar.bottom, bars[0].bottom);
            QCOMPARE(bar.colour, coveredBars[qsizetype(k)] ? covered : uncovered);
            QCOMPARE(bar.playedTop, -1);
        }
        // The tallest stands well inside the histogram's height, under its captions.
        QVERIFY(bars[0].height() > 100 && bars[0].top > 40);

        // The count scale ends at the tallest bar's 4 runs, where the percent scale ends at
        // 100 %: the share covered passes over each slot's centre at its height, and a fair
        // coin's 10 runs are marked across the slots, an empty one too.
        const QImage image = shownHistogram();
        const double unit = bars[0].height(); // 4 runs, 100 %
        const auto point = [&](double coins, double fromBottom) {
            return QPoint(int(std::lround(bars[0].centre() + slot * coins)),
                int(std::lround(bars[0].bottom + 1 - unit * fromBottom)));
        };
        const auto near = [&](double coins, double fromBottom, auto is, int reach = 2) {
            const QPoint at = point(coins, fromBottom);
            for (int dy = -reach; dy <= reach; ++dy) {
                if (is(image.pixelColor(at + QPoint(0, dy))))
                    return true;
            }
            return false;
        };
        const auto shareLine
            = [](const QColor& c) { return c.blue() > 150 && c.red() < 110 && c.green() < 130; };
        const auto fairMark = [](const QColor& c) { return c.lightness() < 70; };
        // 90 % first reached at 2 coins, 95 % at 3: a ring there, white inside.
        const struct {
            double coins;
            double share;
            bool marked;
            double fair; // a fair coin's runs of the 10
        } along[] { { 0, 0.4, false, 1.3206 }, { 1, 0.7, false, 1.3206 }, { 2, 0.9, true, 1.1816 },
            { 3, 1.0, true, 1.1816 }, { 4, 1.0, false, 0.9453 }, { 7, 1.0, false, 0.6752 },
            { 10, 1.0, false, 0.2429 } };
        for (const auto& at : along) {
            const QString where = QString::number(at.coins);
            QVERIFY2(near(at.coins, at.share, shareLine, at.marked ? 6 : 2), qPrintable(where));
            QCOMPARE(image.pixelColor(point(at.coins, at.share)) == Qt::white, at.marked);
            QVERIFY2(near(at.coins, at.fair / 4, fairMark), qPrintable(where));
            QVERIFY2(!near(at.coins, at.fair / 4 + 0.1, fairMark), qPrintable(where));
        }
    }

    // The class's own runs stack at the bottom of their bars in a darker colour; the run on the
    // table has its bar outlined.
    void classRunsAndTheTablesRun()
    {
        openWithRuns({ 0, 0, 0, 0, 2, 2, 2, 2 });
        QVERIFY(playFaces(playedShortBy(2)));
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QVERIFY(playFaces(playedShortBy(0, 5))); // on the table, counted, not kept
        QCOMPARE(history_->currentShort(), 0);
        // 5 short by 0 (one played), 5 short by 2 (one played): both reach 90 % only at 2.
        std::vector<Bar> bars;
        QVERIFY(waitForBars(2, bars));
        for (const Bar& bar : bars) {
            QVERIFY(bar.playedTop > bar.top);
            const double played = bar.bottom - bar.playedTop + 1;
            QVERIFY2(qAbs(played * 5 - bar.height()) <= 5,
                qPrintable(QStringLiteral("%1 of %2").arg(played).arg(bar.height())));
            QCOMPARE(bar.colour, covered);
        }
        const QImage image = shownHistogram();
        const auto edge = [&](const Bar& bar) {
            return image.pixelColor(bar.left - 1, (bar.top + bar.bottom) / 2);
        };
        QVERIFY2(edge(bars[0]).lightness() < 60, qPrintable(edge(bars[0]).name()));
        QVERIFY2(edge(bars[1]).lightness() > 150, qPrintable(edge(bars[1]).name()));
        QCOMPARE(image.pixelColor(bars[1].left - 2, (bars[1].top + bars[1].bottom) / 2),
            QColor(Qt::white));
        QCOMPARE(AnswerText::kindCaption(history_->tally()),
            QStringLiteral("class 2, quick 0, opened 8"));
        QVERIFY(histogram()->accessibleDescription().contains(
            QStringLiteral("10 runs counted: class 2, quick 0, opened 8.")));
        panel()->classOnlyBox()->click();
        QCOMPARE(shownSentence(),
            QStringLiteral(
                "Bring 2 coins: enough in 2 of 2 meetings (100 %). A fair coin: 38.2 %."));
    }

    // The counts over the bars, on the window or a page of any size: shortened, or left out
    // where they do not fit, never over one another or outside the area.
    void countsStayLegible_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QStringList>("counts"); // those written over the bars
        QTest::newRow("the window's")
            << QSize(640, 236) << QStringList { "1.2k", "12k", "999", "37", "1.0k" };
        QTest::newRow("a page's") << QSize(2400, 1400)
                                  << QStringList { "1.2k", "12k", "999", "37", "1.0k" };
        QTest::newRow("narrow") << QSize(360, 236) << QStringList { "37" };
        QTest::newRow("too low for counts") << QSize(640, 120) << QStringList {};
        QTest::newRow("a strip: the caption alone") << QSize(640, 60) << QStringList {};
        QTest::newRow("a stamp") << QSize(40, 30) << QStringList {};
    }
    void countsStayLegible()
    {
        QFETCH(QSize, size);
        QFETCH(QStringList, counts);
        openWithRuns({});
        std::vector<Run> runs;
        for (const auto& [coins, many] :
            { std::pair { 0, 1234 }, { 1, 12345 }, { 2, 999 }, { 3, 37 }, { 4, 1000 } }) {
            const std::vector<Run> more = runsShortBy(QList<int>(many, coins));
            runs.insert(runs.end(), more.begin(), more.end());
        }
        history_->addOpenedRuns(std::move(runs));
        RecordingDevice device(size);
        {
            QPainter painter(&device);
            LowestHistogram::paintHistogram(
                painter, QRectF(QPointF(0, 0), size), *history_, window_->font(), 2);
        }
        const std::vector<TextRecorder::Text>& texts = device.recorder.texts;
        static const QRegularExpression number(QStringLiteral("^[0-9.]+k?$"));
        QStringList written;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const auto& [rect, text] = texts[i];
            QVERIFY2(QRectF(QPointF(0, 0), size).adjusted(-1, -1, 1, 1).contains(rect),
                qPrintable(text));
            if (!number.match(text).hasMatch())
                continue;
            written << text;
            for (std::size_t j = 0; j < i; ++j) {
                if (number.match(texts[j].text).hasMatch()) {
                    QVERIFY2(!rect.adjusted(1, 1, -1, -1).intersects(texts[j].rect),
                        qPrintable(text + QStringLiteral(" over ") + texts[j].text));
                }
            }
        }
        for (const char* count : { "1.2k", "12k", "999", "37", "1.0k" })
            QCOMPARE(written.contains(QLatin1String(count)), counts.contains(QLatin1String(count)));
        QVERIFY(!written.contains(QStringLiteral("1234"))
            && !written.contains(QStringLiteral("12345")));
    }

    // The lowest point as the chart's reader and the page name it: a minus sign only below zero.
    void lowestPointInWords_data()
    {
        QTest::addColumn<int>("lowest");
        QTest::addColumn<QString>("words");
        QTest::newRow("never short") << 0 << "lowest by toss 35: 0, 0 coins short";
        QTest::newRow("one short") << -1 << "lowest by toss 35: \u22121, 1 coin short";
        QTest::newRow("four short") << -4 << "lowest by toss 35: \u22124, 4 coins short";
    }
    void lowestPointInWords()
    {
        QFETCH(int, lowest);
        QFETCH(QString, words);
        QCOMPARE(AnswerText::lowestPoint(lowest), words);
    }

    // With none counted the histogram says so, and the panel too; the box waits.
    void noRunYetInWords()
    {
        openWithRuns({});
        QVERIFY(playFaces(playedShortBy(0).left(34)));
        QCOMPARE(histogram()->coins(), -1);
        QCOMPARE(
            histogram()->accessibleDescription(), QStringLiteral("No run has reached toss 35 yet"));
        QCOMPARE(shownSentence(), QStringLiteral("No run has reached toss 35 yet"));
        QVERIFY(!panel()->coinsBox()->isEnabled());
        QVERIFY(!panel()->classOnlyBox()->isEnabled());
        // The words stand in the middle of the area, black on white.
        const auto darkInMiddle = [this] {
            const QImage image = shownHistogram();
            int dark = 0;
            for (int x = image.width() / 4; x < image.width() * 3 / 4; ++x) {
                for (int y = image.height() / 3; y < image.height() * 2 / 3; ++y)
                    dark += image.pixelColor(x, y).lightness() < 100;
            }
            return dark > 100 && image.pixelColor(2, 2) == Qt::white;
        };
        QTRY_VERIFY(darkInMiddle());
        // Toss 35: the run on the table is counted, and drawn.
        QVERIFY(playFaces(QStringLiteral("表")));
        QCOMPARE(histogram()->coins(), 0);
        // One run in the singular, as a screen reader says it.
        QCOMPARE(histogram()->accessibleDescription(),
            QStringLiteral("Bring 0 coins: enough in 1 of 1 meetings (100 %). 1 run counted: "
                           "class 1, quick 0. 90 %: 0 coins; 95 %: 0 coins."));
        std::vector<Bar> bars;
        QVERIFY(waitForBars(1, bars));
        QVERIFY(panel()->coinsBox()->isEnabled());
        QVERIFY(panel()->classOnlyBox()->isEnabled());
    }

    // Tab reaches the histogram after the chart, then the box, the check box and the buttons;
    // the histogram shows it has the focus.
    void focusOrder()
    {
        openWithRuns({ 0, 1 });
        QVERIFY(test::showWindow(*window_));
        // The frame along the histogram's edge, there only while it has the focus.
        const auto framed = [this] {
            const QImage image = shownHistogram();
            return image.pixelColor(1, image.height() / 2) != QColor(Qt::white);
        };
        QTRY_VERIFY(!framed());
        histogram()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(framed());
        const QStringList order { "coinsToBring", "classRunsOnly", "quickRuns" };
        QStringList reached;
        for (int i = 0; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* focus = QApplication::focusWidget();
            while (focus && focus->objectName().isEmpty() && focus->parentWidget() != window_)
                focus = focus->parentWidget(); // the box's line edit
            reached << (focus ? focus->objectName() : QString());
        }
        QCOMPARE(reached, order);
        QTRY_VERIFY(!framed());
        // Back from the box to the histogram, and from it to what comes before.
        panel()->coinsBox()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), histogram());
        QTRY_VERIFY(framed());
        QVERIFY(histogram()->focusPolicy() & Qt::TabFocus);
    }

    // A screen reader hears the new sentence as the keys move k; the description stays short
    // whatever the number of runs.
    void announcesTheSentence()
    {
        if (!ActiveReader::bridge())
            QSKIP("no accessibility bridge on this platform");
        openWithRuns({ 0, 0, 0, 0, 1, 1, 1, 2, 2, 3 });
        histogram()->setFocus();
        {
            ActiveReader reader;
            QTest::keyClick(histogram(), Qt::Key_Left);
            QVERIFY2(!heardDescriptions.isEmpty(), "nothing announced");
            QVERIFY2(heardDescriptions.last().startsWith(
                         QStringLiteral("Bring 1 coin: enough in 7 of 10 meetings (70 %).")),
                qPrintable(heardDescriptions.join(u'|')));
        }
        QCOMPARE(QAccessible::queryAccessibleInterface(histogram())->text(QAccessible::Description),
            QStringLiteral("Bring 1 coin: enough in 7 of 10 meetings (70 %). 10 runs counted: "
                           "class 0, quick 0, opened 10. 90 %: 2 coins; 95 %: 3 coins."));
        const qsizetype few = histogram()->accessibleDescription().size();
        commands_->action("quickRuns", window_)->trigger();
        QCOMPARE(history_->countedRuns(), 110);
        const QString many = histogram()->accessibleDescription();
        QVERIFY2(many.size() < few + 10 && !many.contains(u'\n'), qPrintable(many));
    }

    // The panel and the histogram's words under the Japanese translation.
    void japanesePanel()
    {
        QTranslator japanese;
        QVERIFY(japanese.load(QStringLiteral(":/i18n/morvane_ja.qm")));
        QCoreApplication::installTranslator(&japanese);
        const auto untranslate
            = qScopeGuard([&] { QCoreApplication::removeTranslator(&japanese); });
        openWithRuns({});
        const QString noRun = QStringLiteral("35回目まで進んだ実験はまだありません");
        QCOMPARE(shownSentence(), noRun);
        QCOMPARE(histogram()->accessibleDescription(), noRun);
        history_->addOpenedRuns(runsShortBy({ 0, 0, 0, 0, 1, 1, 1, 2, 2, 3 }));
        QCOMPARE(panel()->classOnlyBox()->text(), QStringLiteral("授業の実験だけ"));
        QCOMPARE(panel()->findChild<QLabel*>(QStringLiteral("coinsToBringLabel"))->text(),
            QStringLiteral("用意する枚数："));
        QCOMPARE(shownSentence(),
            QStringLiteral("2枚持っていけば、10回の会のうち9回で足りました（90%）。"
                           "表と裏が半々のコインでは38.2%。"));
        QCOMPARE(histogram()->accessibleDescription(),
            QStringLiteral("2枚持っていけば、10回の会のうち9回で足りました（90%）。"
                           "数えた実験は10回（授業で0回、クイック0回、読み込み10回）。"
                           "90%：2枚、95%：3枚。"));
        QCOMPARE(histogram()->accessibleName(),
            QStringLiteral("35回目までに足りなかった枚数のヒストグラム"));
        // The box is named by its label, as a screen reader reads it.
        QCOMPARE(
            QAccessible::queryAccessibleInterface(panel()->coinsBox())->text(QAccessible::Name),
            QStringLiteral("用意する枚数："));
        QCOMPARE(AnswerText::lowestPoint(-4),
            QStringLiteral("35回目までのおつりの枚数の最低：−4（4枚足りない）"));
        // The picture's words, as the window and the page write them (a painter hands a line on
        // in pieces, one per script).
        RecordingDevice device(RunsWindow::designedSize);
        {
            QPainter painter(&device);
            LowestHistogram::paintHistogram(
                painter, QRectF(0, 0, 640, 236), *history_, window_->font(), histogram()->coins());
        }
        QStringList written;
        for (const auto& text : device.recorder.texts)
            written << text.text;
        for (const char* words : { "35回目までに足りなかった枚数", "実験の回数",
                 "k枚以下で足りた割合", "表と裏が半々のコイン",
                 "授業で0回、クイック0回、読み込み10回", "90%：2枚", "95%：3枚", "100%" })
            QVERIFY2(written.join(QString()).contains(QString::fromUtf8(words)),
                qPrintable(written.join(u'|')));
    }
};

MORVANE_TEST_MAIN(RunsAnswerTest)
#include "runs_answer_test.moc"
