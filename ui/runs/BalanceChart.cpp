/*
 * Turns runs of tosses into balance lines on a chart, for the widget and for a printed page. A
 * tally follows the kept runs and decides whether they are drawn as lines or as grey shades, so it
 * has to be caught up before painting. On screen the axes and faded runs are cached in a pixmap,
 * and each paint event lays the zero line, toss mark, legend and current run over it. The page
 * goes through the same painting steps without the cache. In both, a kept run that is still the
 * current one is left out of the faded runs and their counts.
 */
#include "runs/BalanceChart.h"

#include "Experiment.h"
#include "runs/AnswerText.h"
#include "runs/ChartText.h"

#include <QEvent>
#include <QImage>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>

namespace morvane {

// A fourth number is the alpha: the faded kinds are translucent, so lines that overlap grow
// darker, while the current line has none and is opaque. The legend takes its strokes from the
// same colours.
const QColor BalanceChart::lineColour { 0, 0, 200 };
const QColor BalanceChart::classColour { 215, 110, 0, 150 };
const QColor BalanceChart::quickColour { 120, 120, 120, 35 };
const QColor BalanceChart::openedColour { 90, 90, 90, 90 };

namespace {

const QColor markColour { 190, 0, 0 };
constexpr int widestKnown = tossesPerRun; // no balance is further from zero
constexpr int balancesKnown = 2 * widestKnown + 1;
constexpr int shades = 24; // grey levels of the density picture
constexpr qreal printDpi = 300;

// Flattens toss, balance before the step and direction into one index. The balance is shifted by
// widestKnown so that negative ones stay in range. With 100 tosses per run there are 201 balances,
// so toss 0, balance 0, up gives (0 * 201 + 100) * 2 + 1 = 201.
std::size_t stepIndex(int toss, int balance, bool up)
{
    return (static_cast<std::size_t>(toss) * balancesKnown
               + static_cast<std::size_t>(balance + widestKnown))
        * 2
        + (up ? 1 : 0);
}

// The path starts at toss 0 with balance 0, so a run of n faces has n segments. A face of 1 goes
// up and any other value goes down, the same reading as in addSteps and lowestPoint; they must
// agree or shades and lines would part.
QPainterPath runPath(const ChartGeometry& g, const Run& run)
{
    QPainterPath path(g.point(0, 0));
    int k = 0;
    int balance = 0;
    for (const std::int8_t face : run.faces) {
        balance += face == 1 ? 1 : -1;
        path.lineTo(g.point(++k, balance));
    }
    return path;
}

const QColor& colourOf(const Run& run)
{
    switch (run.kind()) {
    case RunKind::Class:
        return BalanceChart::classColour;
    case RunKind::Quick:
        return BalanceChart::quickColour;
    case RunKind::Opened:
        break;
    }
    return BalanceChart::openedColour;
}

} // namespace

// Rounds up to the next ten with integer division: 10 gives 19 / 10 * 10 = 10, and 11 gives 20 /
// 10 * 10 = 20. Without runs the floor of 10 keeps ChartGeometry::point from dividing by zero.
int ChartGeometry::rangeFor(const RunHistory& history)
{
    const int widest = history.widestBalance();
    return std::max(10, (widest + 9) / 10 * 10);
}

// Worked out once per painting and handed to each step, so that background, runs and overlay agree
// on the geometry and on which run to leave out.
struct BalanceChart::Layout {
    QRectF area;
    ChartGeometry g;
    QFont font;
    qreal unit = 1; // an eighth of a line of text: pens and gaps grow with the font
    int skipped = -1; // the kept run drawn as the current one
};

// Each step is filed under the balance before it, which is why the balance moves after the count.
// A sign of -1 takes out a run counted earlier.
void BalanceChart::Tally::addSteps(const Run& run, int sign)
{
    int balance = 0;
    for (int k = 0; k < run.tosses(); ++k) {
        const bool up = run.faces[static_cast<std::size_t>(k)] == 1;
        steps[stepIndex(k, balance, up)] += sign;
        balance += up ? 1 : -1;
    }
}

// Class runs return early: they enter neither otherRuns nor the steps, so they don't push the
// chart towards shading and can still be drawn as lines over it. A sign of -1 undoes an earlier
// add, but leaves `counted` alone.
void BalanceChart::Tally::add(const Run& run, int sign)
{
    switch (run.kind()) {
    case RunKind::Class:
        classRuns += sign;
        return;
    case RunKind::Quick:
        quickRuns += sign;
        break;
    case RunKind::Opened:
        openedRuns += sign;
        break;
    }
    otherRuns += sign;
    addSteps(run, sign);
}

// Counts just the runs past `counted`, so a call after one new run costs one run. A list shorter
// than `counted` means runs were dropped: the reset also zeroes `counted`, and the loop then
// counts from the first run again.
bool BalanceChart::Tally::catchUp(const RunHistory& history)
{
    const std::vector<Run>& kept = history.kept();
    const bool fresh = kept.size() < static_cast<std::size_t>(counted);
    if (fresh)
        *this = Tally {};
    // The index one toss past the last step serves as the size. For 100 tosses it is (100 * 201 +
    // 100) * 2 = 40400, while the highest index used, toss 99 at balance 99 going up, is 40197.
    if (steps.empty())
        steps.assign(stepIndex(tossesPerRun, 0, false), 0);
    for (auto i = static_cast<std::size_t>(counted); i < kept.size(); ++i)
        add(kept[i]);
    counted = static_cast<int>(kept.size());
    return fresh;
}

// catchUp reports a drop just once, and that may be well before the next painting. The lesson
// number keeps the news until bringPictureUpToDate compares it with the picture's.
void BalanceChart::countKept()
{
    if (tally_.catchUp(history_))
        ++lessons_;
}

BalanceChart::BalanceChart(const RunHistory& history, QWidget* parent)
    : QWidget(parent)
    , history_(history)
{
    setObjectName(QStringLiteral("balanceChart"));
    // Qt then does not clear the widget before a paint event. This holds because the picture
    // covers the whole widget and its background is filled with white.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Balance chart"));
    // The description reads the tally, so the runs are counted first.
    countKept();
    lastTosses_ = history_.current().tosses();
    updateDescription();
}

BalanceChart::Layout BalanceChart::layoutFor(
    const QRectF& area, const RunHistory& history, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal left = metrics.horizontalAdvance(QStringLiteral("-100")) + metrics.height() * 0.6;
    const qreal top = metrics.height() * 1.4;
    const qreal bottom = metrics.height() * 1.4;
    const qreal right = metrics.height() * 0.8;
    return { area, { area.adjusted(left, top, -right, -bottom), ChartGeometry::rangeFor(history) },
        font, metrics.height() / 8.0, history.currentKeptIndex() };
}

ChartGeometry BalanceChart::geometryNow() const
{
    return layoutFor(QRectF(rect()), history_, font()).g;
}

bool BalanceChart::shadesDensity() const
{
    return dense(tally_);
}

// The strict comparison keeps the first of equal lows: balances 1, 0, -1, 0, -1 give toss 3 at -1.
// A run that does not go below zero by then yields toss 0 at balance 0, not an empty result.
std::optional<QPoint> BalanceChart::lowestPoint(const Run& run)
{
    if (!run.reachedMeeting())
        return {};
    QPoint lowest { 0, 0 };
    int balance = 0;
    for (int k = 1; k <= participants; ++k) {
        balance += run.faces[static_cast<std::size_t>(k - 1)] == 1 ? 1 : -1;
        if (balance < lowest.y())
            lowest = { k, balance };
    }
    return lowest;
}

// Fills the area with opaque white first, which also wipes the old content when a picture of
// unchanged size is drawn again.
void BalanceChart::paintBackground(QPainter& painter, const Layout& layout)
{
    const ChartGeometry& g = layout.g;
    const qreal unit = layout.unit;
    const QFontMetricsF metrics(layout.font);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(layout.font);
    painter.fillRect(layout.area, Qt::white);

    // Grid: a light line every 10 tosses and at the range's quarters.
    painter.setPen(QPen(QColor(225, 225, 225), unit * 0.6));
    for (int k = 10; k <= 100; k += 10)
        painter.drawLine(g.point(k, -g.range), g.point(k, g.range));
    painter.setPen(QColor(60, 60, 60));
    painter.drawRect(g.plot);
    for (int k : { 1, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100 }) {
        const QPointF at = g.point(k, -g.range);
        painter.drawText(QRectF(at.x() - 30 * unit, at.y() + unit, 60 * unit, metrics.height()),
            Qt::AlignHCenter | Qt::AlignTop, QString::number(k));
    }
    for (int b : { -g.range, -g.range / 2, 0, g.range / 2, g.range }) {
        const QPointF at = g.point(0, b);
        painter.drawText(QRectF(layout.area.left(), at.y() - metrics.height() / 2,
                             at.x() - layout.area.left() - unit * 3, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(b));
    }
    painter.restore();
}

void BalanceChart::paintRunLine(QPainter& painter, const Layout& layout, const Run& run)
{
    painter.setPen(
        QPen(colourOf(run), layout.unit * 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(runPath(layout.g, run));
}

// Draws each possible step once, in a grey set by how many runs take it, so the cost depends on
// the grid and not on the number of runs. Lines are gathered by shade first, which needs one pen
// per shade and lets the dark ones be drawn last.
void BalanceChart::paintDensity(
    QPainter& painter, const Layout& layout, const RunHistory& history, const Tally& tally)
{
    // The run drawn as the current one is not among the faded ones.
    Tally shaded;
    // The shared tally is copied just when a run has to be taken out of it. A skipped class run
    // needs no copy, since its steps were not counted.
    const Tally* counts = &tally;
    if (layout.skipped >= 0) {
        const Run& skipped = history.kept()[static_cast<std::size_t>(layout.skipped)];
        if (skipped.kind() != RunKind::Class) {
            shaded.steps = tally.steps;
            shaded.addSteps(skipped, -1);
            counts = &shaded;
        }
    }
    // At least 1, so that the logarithm below is above zero and the scale stays finite even when
    // no step is left.
    const int most = std::max(1, *std::max_element(counts->steps.begin(), counts->steps.end()));
    // Shades on a log scale, so that the few runs far out still show beside the crowd at zero.
    const double scale = shades / std::log1p(most);
    std::array<std::vector<QLineF>, shades + 1> byShade;
    const ChartGeometry& g = layout.g;
    for (int k = 0; k < tossesPerRun; ++k) {
        // After k tosses the balance lies within -k and k, so the rest of the row is passed over.
        // Balances that k tosses can't reach for parity have a count of zero and drop out below.
        for (int b = -std::min(k, g.range); b <= std::min(k, g.range); ++b) {
            for (const bool up : { false, true }) {
                const int n = counts->steps[stepIndex(k, b, up)];
                if (n <= 0)
                    continue;
                // With a busiest step of 100 runs the scale is about 5.2: one run gives 0.69 * 5.2
                // = 3.6, so shade 4, ten runs give shade 13 and a hundred give 24. The clamp
                // catches a rounding error that would lift the top one to 25, past the array.
                const int shade
                    = std::clamp(static_cast<int>(std::ceil(std::log1p(n) * scale)), 1, shades);
                byShade[static_cast<std::size_t>(shade)].emplace_back(
                    g.point(k, b), g.point(k + 1, up ? b + 1 : b - 1));
            }
        }
    }
    // The busier steps over the quieter ones.
    for (int shade = 1; shade <= shades; ++shade) {
        // Runs from 223 for shade 1, since 190 / 24 is cut to 7, down to 40 for shade 24.
        const int grey = 230 - (230 - 40) * shade / shades;
        painter.setPen(QPen(QColor(grey, grey, grey), layout.unit * 1.5, Qt::SolidLine,
            Qt::RoundCap, Qt::RoundJoin));
        const std::vector<QLineF>& lines = byShade[static_cast<std::size_t>(shade)];
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
    }
}

// `from` spares the lines already in the picture. It affects lines only: shades are drawn for the
// whole tally, so a shaded painting must start from 0 on a fresh background. The density test
// counts the skipped run too, so the style does not flip when that run leaves the table.
void BalanceChart::paintRuns(QPainter& painter, const Layout& layout, const RunHistory& history,
    const Tally& tally, std::size_t from)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool shaded = dense(tally);
    if (shaded)
        paintDensity(painter, layout, history, tally);
    const std::vector<Run>& kept = history.kept();
    for (std::size_t i = from; i < kept.size(); ++i) {
        // The complete run still on the table is drawn as the current one.
        if (static_cast<int>(i) == layout.skipped)
            continue;
        if (!shaded || kept[i].kind() == RunKind::Class)
            paintRunLine(painter, layout, kept[i]);
    }
    painter.restore();
}

// Reads just the counts by kind, not the steps, so a tally without steps will do. The caller takes
// the skipped run out first, or the legend could name a kind of which no faded run is drawn.
void BalanceChart::paintOverlay(QPainter& painter, const Layout& layout, const Tally& tally)
{
    const ChartGeometry& g = layout.g;
    const qreal unit = layout.unit;
    const QRectF& area = layout.area;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(layout.font);
    // The zero line and the toss-35 mark stand above the faded runs.
    painter.setPen(QPen(Qt::black, unit * 1.2));
    painter.drawLine(g.point(0, 0), g.point(100, 0));
    painter.setPen(QPen(markColour, unit * 1.2, Qt::DashLine));
    painter.drawLine(g.point(participants, -g.range), g.point(participants, g.range));
    painter.setPen(markColour);
    const QPointF top = g.point(participants, g.range);
    painter.drawText(QRectF(top.x() - 60 * unit, area.top(), 120 * unit, top.y() - area.top()),
        Qt::AlignHCenter | Qt::AlignVCenter, tr("toss 35: the 35 participants"));

    // The legend, right above the plot: a stroke of each kind of run drawn, in its colour.
    struct Entry {
        QString words;
        QColor colour;
    };
    std::vector<Entry> entries;
    if (tally.classRuns > 0)
        entries.push_back({ tr("class"), classColour });
    if (tally.quickRuns > 0)
        entries.push_back({ tr("quick"), quickColour });
    if (tally.openedRuns > 0)
        entries.push_back({ tr("opened"), openedColour });
    const QFontMetricsF metrics(layout.font);
    const qreal stroke = unit * 14;
    const qreal middle = (area.top() + g.plot.top()) / 2;
    qreal right = g.plot.right();
    painter.setPen(QColor(60, 60, 60));
    // Laid out from the right edge leftwards, hence in reverse, so that the entries read class,
    // quick, opened. `right` moves past the words, then past the stroke and a gap.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        const qreal width = metrics.horizontalAdvance(entry->words);
        painter.drawText(QRectF(right - width, area.top(), width, g.plot.top() - area.top()),
            Qt::AlignRight | Qt::AlignVCenter, entry->words);
        right -= width + unit * 2;
        QColor colour = entry->colour;
        // A stroke as dark as the lines where many overlap: one faint line would hardly show.
        colour.setAlpha(std::max(colour.alpha(), 150));
        painter.setPen(QPen(colour, unit * 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(right - stroke, middle), QPointF(right, middle));
        painter.setPen(QColor(60, 60, 60));
        right -= stroke + unit * 8;
    }
    painter.restore();
}

void BalanceChart::paintCurrent(QPainter& painter, const Layout& layout, const Run& run)
{
    if (run.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QPoint> lowest = lowestPoint(run);
    const qreal unit = layout.unit;
    const QPointF at = lowest ? layout.g.point(lowest->x(), lowest->y()) : QPointF();
    // Where the secretary was shortest by toss 35, and by how much: the words under the line, so
    // that the line stays whole wherever it passes, and a ring around its point.
    if (lowest) {
        painter.setFont(layout.font);
        const QFontMetricsF metrics(layout.font);
        const QString words = AnswerText::lowestPoint(lowest->y());
        QRectF box(0, 0, metrics.horizontalAdvance(words) + unit * 4, metrics.height() + unit);
        box.moveTopLeft(at + QPointF(unit * 6, unit * 6));
        // The words go below and to the right of the point, but a low point near the bottom of the
        // plot would push them out, so there they go above it.
        if (box.bottom() > layout.g.plot.bottom())
            box.moveBottom(at.y() - unit * 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 210));
        painter.drawRect(box);
        painter.setPen(markColour);
        painter.drawText(box, Qt::AlignCenter, words);
        painter.setPen(QPen(markColour, unit * 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(at, unit * 5, unit * 5);
    }
    painter.setPen(QPen(lineColour, unit * 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    // Drawn last, over the box and the ring.
    painter.drawPath(runPath(layout.g, run));
    painter.restore();
}

// Builds its own tally from all the kept runs on each call, as there is no widget to hold one. A
// raster painter gets the runs directly; with no kept run the other branch adds no image.
void BalanceChart::paintChart(QPainter& painter, const QRectF& area, const RunHistory& history,
    const QFont& font, bool withCurrent)
{
    Tally tally;
    tally.catchUp(history);
    const Layout layout = layoutFor(area, history, font);
    paintBackground(painter, layout);
    const QPaintEngine* engine = painter.paintEngine();
    if (engine && engine->type() == QPaintEngine::Raster) {
        paintRuns(painter, layout, history, tally, 0);
    } else if (!history.kept().empty()) {
        // On a printer or a PDF one image, so that the file does not grow with the runs: at the
        // device's pixels, at most printDpi.
        const QRectF runsArea = layout.g.plot.adjusted(
            -layout.unit * 2, -layout.unit * 2, layout.unit * 2, layout.unit * 2);
        const QRectF onDevice = painter.deviceTransform().mapRect(runsArea);
        const int dpi = painter.device() ? painter.device()->logicalDpiX() : 72;
        // A device of 1200 dpi gives 300 / 1200 = 0.25, a quarter of its pixels each way; one at
        // or below printDpi keeps its own. The size is held to at least one pixel, as an empty
        // image can't be painted on.
        const qreal scale = dpi > printDpi ? printDpi / dpi : 1.0;
        const QSize pixels = (onDevice.size() * scale).toSize().expandedTo(QSize(1, 1));
        QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter inImage(&image);
            // Together these map runsArea onto the whole image: a point is first moved by the
            // translation, then scaled. paintRuns can so use the page's layout unchanged, and the
            // transparent ground lets the grid show through.
            inImage.scale(pixels.width() / runsArea.width(), pixels.height() / runsArea.height());
            inImage.translate(-runsArea.topLeft());
            paintRuns(inImage, layout, history, tally, 0);
        }
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(runsArea, image);
        painter.restore();
    }
    Tally shown = tally;
    if (layout.skipped >= 0)
        shown.add(history.kept()[static_cast<std::size_t>(layout.skipped)], -1);
    paintOverlay(painter, layout, shown);
    if (withCurrent)
        paintCurrent(painter, layout, history.current());
}

// Brings the cached picture level with the history at the least cost: nothing, the added lines, or
// all of it. The picture fields record what was drawn and must be set together at the end, as the
// next call judges by them.
void BalanceChart::bringPictureUpToDate()
{
    countKept();
    const qreal dpr = devicePixelRatioF();
    const Layout layout = layoutFor(QRectF(rect()), history_, font());
    const bool shaded = dense(tally_);
    const std::size_t kept = history_.kept().size();
    const bool sameFrame = !picture_.isNull() && picture_.size() == size() * dpr
        && picture_.devicePixelRatio() == dpr && pictureFor_ == layout.g.plot
        && pictureRange_ == layout.g.range && pictureUnit_ == layout.unit;
    // Lines already drawn stay as they are when the runs after them are only added; the run
    // left out as the current one may join them once it is the last one drawn.
    if (sameFrame && kept == pictured_ && layout.skipped == pictureSkipped_
        && pictureLesson_ == lessons_)
        return;
    // Say 5 runs are pictured and the sixth is kept while still on the table: skipped is 5, so
    // nothing is drawn for it, but pictured_ becomes 6 and pictureSkipped_ 5. Once it leaves the
    // table, 5 equals 6 - 1 and drawing restarts at 5, which adds just that line. Any other change
    // of the skipped run would leave a line too many or too few, so all is redrawn.
    std::size_t from = pictured_;
    // Shaded, any run more changes the shades everywhere: drawn again, at the cost of the steps
    // and the class's lines, not of the runs.
    bool redraw = !sameFrame || shaded || pictureDense_ || pictureLesson_ != lessons_;
    if (!redraw && layout.skipped != pictureSkipped_) {
        if (pictureSkipped_ < 0 && layout.skipped >= static_cast<int>(pictured_))
            ; // the run on the table is newly kept: left out with the rest
        else if (layout.skipped < 0 && pictureSkipped_ == static_cast<int>(pictured_) - 1)
            from = static_cast<std::size_t>(pictureSkipped_);
        else
            redraw = true;
    }
    if (!redraw && from == kept)
        return;
    if (redraw) {
        if (!sameFrame) {
            picture_ = QPixmap(size() * dpr);
            picture_.setDevicePixelRatio(dpr);
        }
        from = 0;
    }
    QPainter painter(&picture_);
    if (redraw)
        paintBackground(painter, layout);
    paintRuns(painter, layout, history_, tally_, from);
    pictureFor_ = layout.g.plot;
    pictureRange_ = layout.g.range;
    pictureUnit_ = layout.unit;
    pictureDense_ = shaded;
    pictured_ = kept;
    pictureLesson_ = lessons_;
    pictureSkipped_ = layout.skipped;
}

void BalanceChart::paintEvent(QPaintEvent*)
{
    bringPictureUpToDate();
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
    const Layout layout = layoutFor(QRectF(rect()), history_, font());
    // Copies the counts alone: the overlay does not need the steps, and copying tens of thousands
    // of them at each toss would be wasted.
    Tally shown;
    shown.classRuns = tally_.classRuns;
    shown.quickRuns = tally_.quickRuns;
    shown.openedRuns = tally_.openedRuns;
    if (layout.skipped >= 0) {
        switch (history_.kept()[static_cast<std::size_t>(layout.skipped)].kind()) {
        case RunKind::Class:
            --shown.classRuns;
            break;
        case RunKind::Quick:
            --shown.quickRuns;
            break;
        case RunKind::Opened:
            --shown.openedRuns;
            break;
        }
    }
    paintOverlay(painter, layout, shown);
    paintCurrent(painter, layout, history_.current());
}

void BalanceChart::changeEvent(QEvent* event)
{
    // A repaint is enough: the new font changes the unit or the plot, and the picture is then
    // found out of date.
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

// Repaints just the strip of the new segment when the run grew by exactly one toss. A shorter run,
// a jump or an empty run takes the full update, which also keeps faces.back() below from being
// called on no faces.
void BalanceChart::tossAdded()
{
    updateDescription();
    const Run& run = history_.current();
    const int before = lastTosses_;
    lastTosses_ = run.tosses();
    // Toss 35 brings the lowest point and its words; a range that grows moves everything.
    if (ChartGeometry::rangeFor(history_) != pictureRange_ || run.tosses() != before + 1
        || run.tosses() == participants || run.tosses() < 1) {
        update();
        return;
    }
    // The new segment, from the toss before to this one, with the pen's width around it.
    const ChartGeometry g = geometryNow();
    const int k = run.tosses();
    const int last = run.faces.back() == 1 ? 1 : -1;
    const int balance = run.balanceAt(k);
    // Taking the last step back gives the balance before it: toss 12 at balance 3 after a step up
    // starts from toss 11 at 2. A step up has a negative height on screen, which is why the
    // rectangle is normalized.
    const QPointF from = g.point(k - 1, balance - last);
    const QPointF to = g.point(k, balance);
    const int pad = static_cast<int>(std::ceil(QFontMetricsF(font()).height() / 8.0 * 3)) + 2;
    update(QRectF(from, to).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad));
}

// Counting comes before the description, which reads the tally. Painting is only scheduled here;
// the picture is compared with the history when the paint event comes.
void BalanceChart::runsChanged()
{
    countKept();
    lastTosses_ = history_.current().tosses();
    updateDescription();
    update();
}

// Counts what is drawn behind the current run, so a kept run still on the table is taken off both
// the total and, if it is one, the class runs.
void BalanceChart::updateDescription()
{
    const int skipped = history_.currentKeptIndex();
    int classRuns = tally_.classRuns;
    if (skipped >= 0 && history_.kept()[static_cast<std::size_t>(skipped)].kind() == RunKind::Class)
        --classRuns;
    const int drawn = static_cast<int>(history_.kept().size()) - (skipped >= 0 ? 1 : 0);
    setAccessibleDescription(
        ChartText::chartDescription(history_.current(), drawn, classRuns, dense(tally_)));
}

} // namespace morvane
