#include "runs/LowestHistogram.h"

#include "FairCoin.h"
#include "runs/AnswerText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace morvane {

namespace {

const QColor coveredColour { 60, 150, 90 }; // runs the k coins would have covered
const QColor shortColour { 215, 130, 60 }; // runs they would not have
const QColor coveredClassColour { 25, 90, 50 }; // the same, played on the table
const QColor shortClassColour { 150, 70, 20 };
const QColor shareColour { 50, 70, 190 }; // the share covered, on the percent scale
const QColor fairColour { 20, 20, 20 };
const QColor gridColour { 225, 225, 225 };
const QColor coinsLineColour { 90, 90, 90 };

// At least the coins a fair coin's runs commonly lack, so that a few early runs do not fill the
// width with two bars.
constexpr int fewestSlots = 11;

// Where everything stands for one area, font and tally: the painter and the click agree on it.
struct Layout {
    QRectF plot;
    int last = 0; // the rightmost slot's coins short
    qreal slot = 0;
    int scaleTop = 1; // the count at the top of the plot
    int step = 1; // between two lines of the count scale
    qreal line = 0;

    qreal centre(int coins) const { return plot.left() + slot * (coins + 0.5); }
    qreal countY(double count) const { return plot.bottom() - plot.height() * count / scaleTop; }
    qreal shareY(double share) const { return plot.bottom() - plot.height() * share; }
    // The slot under x, or -1 outside the plot's width.
    int slotAt(qreal x) const
    {
        if (slot <= 0 || x < plot.left() || x >= plot.right())
            return -1;
        return std::min(last, static_cast<int>((x - plot.left()) / slot));
    }
};

// 1, 2 or 5 times a power of ten: no more than `lines` steps reach `most`.
int niceStep(double most, int lines)
{
    const double rough = most / std::max(lines, 1);
    int power = 1;
    while (true) {
        for (const int factor : { 1, 2, 5 }) {
            if (factor * power >= rough)
                return factor * power;
        }
        power *= 10;
    }
}

Layout layoutFor(const QRectF& area, const QFontMetricsF& metrics, const ShortTally& tally,
    const std::vector<double>& fair, int coins)
{
    Layout g;
    g.line = metrics.height();
    g.last = std::clamp(std::max({ tally.mostShortFound(), coins, fewestSlots - 1 }), 0,
        LowestHistogram::mostCoins);
    double most = 1;
    for (int k = 0; k <= g.last; ++k) {
        most = std::max({ most, static_cast<double>(tally.count(k)),
            fair[static_cast<std::size_t>(k)] * tally.total() });
    }
    // Top: the caption and the axis titles, then room for the count over the tallest bar.
    // Bottom: the coins short under each slot and the axis title.
    const qreal top = area.top() + g.line * 3.4;
    const qreal bottom = area.bottom() - g.line * 2.4;
    g.step = niceStep(most, static_cast<int>((bottom - top) / (g.line * 1.5)));
    g.scaleTop = static_cast<int>(std::ceil(most / g.step)) * g.step;
    const qreal left
        = area.left() + metrics.horizontalAdvance(QString::number(g.scaleTop)) + g.line * 0.6;
    const qreal right
        = area.right() - metrics.horizontalAdvance(AnswerText::percent(100, 100)) - g.line * 0.6;
    g.plot = QRectF(QPointF(left, top), QPointF(right, bottom));
    g.slot = g.plot.width() / (g.last + 1);
    return g;
}

// A count short enough for a narrow bar: 999, then 1.2k, 12k.
QString shortCount(int count)
{
    if (count < 1000)
        return QString::number(count);
    if (count < 10000)
        return QStringLiteral("%1k").arg(count / 100 / 10.0, 0, 'f', 1);
    return QStringLiteral("%1k").arg(count / 1000);
}

void paintBars(QPainter& painter, const Layout& g, const ShortTally& tally, int coins,
    int currentShort, const QFontMetricsF& metrics)
{
    // Counts are written over the bars only when every one fits its slot and they stand apart.
    const bool counts = g.plot.height() >= g.line * 3;
    for (int k = 0; k <= g.last; ++k) {
        const int all = tally.count(k);
        if (all == 0)
            continue;
        const int played = tally.count(k, RunKind::Class);
        const bool covered = k <= coins;
        const qreal width = g.slot * 0.7;
        const qreal left = g.centre(k) - width / 2;
        const QRectF bar(QPointF(left, g.countY(all)), QPointF(left + width, g.plot.bottom()));
        painter.fillRect(bar, covered ? coveredColour : shortColour);
        if (played > 0) {
            painter.fillRect(QRectF(QPointF(left, g.countY(played)), bar.bottomRight()),
                covered ? coveredClassColour : shortClassColour);
        }
        if (k == currentShort) {
            // The run on the table: its bar outlined, as the chart draws it, in black.
            painter.setPen(QPen(
                Qt::black, std::max(2.0, g.line / 8), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            painter.drawRect(bar);
        }
        const QString text = shortCount(all);
        if (counts && metrics.horizontalAdvance(text) <= g.slot * 0.95) {
            painter.setPen(Qt::black);
            painter.drawText(QRectF(g.centre(k) - g.slot / 2, bar.top() - g.line, g.slot, g.line),
                Qt::AlignHCenter | Qt::AlignBottom, text);
        }
    }
}

void paintScales(QPainter& painter, const Layout& g, const QFontMetricsF& metrics)
{
    painter.setPen(gridColour);
    for (int count = 0; count <= g.scaleTop; count += g.step) {
        const qreal y = g.countY(count);
        painter.drawLine(QPointF(g.plot.left(), y), QPointF(g.plot.right(), y));
    }
    painter.setPen(Qt::black);
    for (int count = 0; count <= g.scaleTop; count += g.step) {
        const qreal y = g.countY(count);
        painter.drawText(QRectF(g.plot.left() - g.line * 4.3, y - g.line / 2, g.line * 4, g.line),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(count));
    }
    // The percent scale: quarters when there is room for them, halves otherwise.
    const int quarter = g.plot.height() >= g.line * 5 ? 25 : 50;
    for (int percent = 0; percent <= 100; percent += quarter) {
        const qreal y = g.shareY(percent / 100.0);
        painter.setPen(shareColour);
        painter.drawLine(QPointF(g.plot.right(), y), QPointF(g.plot.right() + g.line * 0.3, y));
        painter.drawText(QRectF(g.plot.right() + g.line * 0.4, y - g.line / 2, g.line * 5, g.line),
            Qt::AlignLeft | Qt::AlignVCenter, AnswerText::percent(percent, 100));
    }
    painter.setPen(Qt::black);
    const int every = std::max(1,
        static_cast<int>(
            std::ceil(metrics.horizontalAdvance(QStringLiteral("00")) * 1.5 / g.slot)));
    for (int k = 0; k <= g.last; k += every) {
        painter.drawText(QRectF(g.centre(k) - g.slot * every / 2.0, g.plot.bottom() + g.line * 0.1,
                             g.slot * every, g.line),
            Qt::AlignHCenter | Qt::AlignTop, QString::number(k));
    }
    painter.setPen(QColor(60, 60, 60));
    painter.drawLine(g.plot.bottomLeft(), g.plot.bottomRight());
    painter.setPen(shareColour);
    painter.drawLine(g.plot.topRight(), g.plot.bottomRight());
}

// The share that k coins or fewer covered, k = 0 .. last, and where it first reaches 90 and 95 %.
void paintShare(
    QPainter& painter, const Layout& g, const ShortTally& tally, const QFontMetricsF& metrics)
{
    const int total = tally.total();
    QPainterPath path;
    int enough = 0;
    for (int k = 0; k <= g.last; ++k) {
        enough += tally.count(k);
        const QPointF point(g.centre(k), g.shareY(double(enough) / total));
        if (k == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    // More coins than the last slot cover no more runs: level to the scale.
    path.lineTo(g.plot.right(), path.currentPosition().y());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(shareColour, std::max(1.5, g.line / 9)));
    painter.drawPath(path);

    // Each mark's name right of its point and under the line, below the other's if they meet.
    QRectF previous;
    for (const int percent : { 95, 90 }) {
        const int coins = tally.coinsFor(percent);
        const QPointF point(g.centre(coins), g.shareY(double(tally.enoughWith(coins)) / total));
        const qreal radius = std::max(3.0, g.line / 4);
        painter.setPen(QPen(shareColour, 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(point, radius, radius);
        const QString text = AnswerText::shareMark(percent, coins);
        const qreal width = metrics.horizontalAdvance(text) + g.line * 0.4;
        QRectF label(point.x() + radius + 2, point.y() + radius, width, g.line);
        if (label.right() > g.plot.right())
            label.moveRight(point.x() - radius - 2);
        if (!previous.isNull() && label.intersects(previous))
            label.moveTop(previous.bottom());
        painter.fillRect(label, QColor(255, 255, 255, 220));
        painter.drawText(label, Qt::AlignCenter, text);
        previous = label;
    }
}

// Exact for any number of runs, and the same for every paint.
const std::vector<double>& fairChances()
{
    static const std::vector<double> chances = fairCoinShortChances(participants);
    return chances;
}

} // namespace

LowestHistogram::LowestHistogram(const RunHistory& history, QWidget* parent)
    : QWidget(parent)
    , history_(history)
{
    setObjectName(QStringLiteral("lowestHistogram"));
    setAccessibleName(tr("Histogram of the coins short by toss 35"));
    setFocusPolicy(Qt::StrongFocus);
    runsChanged();
}

void LowestHistogram::runsChanged()
{
    drawnShort_ = history_.currentShort();
    follow();
    update();
}

void LowestHistogram::tossAdded()
{
    if (history_.currentShort() != drawnShort_)
        runsChanged();
}

void LowestHistogram::pickCoins(int coins)
{
    picked_ = std::clamp(coins, 0, mostCoins);
    follow();
    update();
}

void LowestHistogram::follow()
{
    const ShortTally& tally = history_.tally();
    const int coins = tally.total() == 0 ? -1 : picked() ? picked_ : tally.coinsFor(90);
    const QString description = AnswerText::summary(tally, coins);
    const bool moved = coins != shown_;
    shown_ = coins;
    // Qt tells a screen reader of the change: what it reads out as the class moves k.
    if (description != accessibleDescription())
        setAccessibleDescription(description);
    if (moved)
        emit coinsChanged(coins);
    emit answerChanged();
}

void LowestHistogram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintHistogram(painter, QRectF(rect()), history_, font(), shown_);
    // The keys move k only here: the frame says where they go, however the focus came.
    if (hasFocus()) {
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

void LowestHistogram::keyPressEvent(QKeyEvent* event)
{
    if (shown_ < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down:
        pickCoins(shown_ - 1);
        break;
    case Qt::Key_Right:
    case Qt::Key_Up:
        pickCoins(shown_ + 1);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void LowestHistogram::mousePressEvent(QMouseEvent* event)
{
    const ShortTally& tally = history_.tally();
    if (event->button() != Qt::LeftButton || tally.total() == 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    const Layout g = layoutFor(QRectF(rect()), QFontMetricsF(font()), tally, fairChances(), shown_);
    if (const int coins = g.slotAt(event->position().x()); coins >= 0)
        pickCoins(coins);
}

void LowestHistogram::paintHistogram(
    QPainter& painter, const QRectF& area, const RunHistory& history, const QFont& font, int coins)
{
    const QFontMetricsF metrics(font);
    const ShortTally& tally = history.tally();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Nothing outside the area, whatever the words' lengths in the translation.
    painter.setClipRect(area, Qt::IntersectClip);
    painter.setFont(font);
    // The page's painter may come with a brush; every outline here is hollow.
    painter.setBrush(Qt::NoBrush);
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    if (tally.total() == 0) {
        painter.drawText(area, Qt::AlignCenter | Qt::TextWordWrap, AnswerText::noRunYet());
        painter.restore();
        return;
    }
    const qreal line = metrics.height();
    // Too small a picture keeps only what fits whole: the caption, then the rest.
    const bool whole = area.height() >= line * 6 && area.width() >= line * 12;
    const qreal legend = whole ? area.width() / 4 + line * 1.7 : 0;
    if (area.height() >= line * 1.2) {
        painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.2),
            Qt::AlignHCenter | Qt::AlignVCenter,
            metrics.elidedText(
                AnswerText::kindCaption(tally), Qt::ElideRight, area.width() - 2 * legend));
    }
    if (!whole) {
        painter.restore();
        return;
    }
    // What the marks across the slots stand for, at the top left.
    const qreal sample = line * 1.2;
    painter.setPen(QPen(fairColour, std::max(1.5, line / 9), Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(area.left() + line * 0.3, area.top() + line * 0.6),
        QPointF(area.left() + line * 0.3 + sample, area.top() + line * 0.6));
    painter.drawText(
        QRectF(area.left() + line * 0.5 + sample, area.top(), area.width() / 4, line * 1.2),
        Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(tr("a fair coin"), Qt::ElideRight, area.width() / 4));
    painter.setPen(Qt::black);
    const QRectF titles(
        area.left() + line * 0.2, area.top() + line * 1.2, area.width() - line * 0.4, line * 1.2);
    painter.drawText(titles, Qt::AlignLeft | Qt::AlignVCenter,
        metrics.elidedText(AnswerText::runsAxis(), Qt::ElideRight, titles.width() / 2));
    painter.setPen(shareColour);
    painter.drawText(titles, Qt::AlignRight | Qt::AlignVCenter,
        metrics.elidedText(AnswerText::enoughAxis(), Qt::ElideRight, titles.width() / 2));
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.bottom() - line * 1.2, area.width(), line * 1.2),
        Qt::AlignHCenter | Qt::AlignVCenter,
        metrics.elidedText(AnswerText::coinsShortAxis(), Qt::ElideRight, area.width()));

    const std::vector<double>& fair = fairChances();
    const Layout g = layoutFor(area, metrics, tally, fair, coins);
    if (g.plot.width() <= 0 || g.plot.height() <= 0) {
        painter.restore();
        return;
    }
    paintScales(painter, g, metrics);
    paintBars(painter, g, tally, coins, history.currentShort(), metrics);

    // A fair coin's runs as many as the class counted: a mark across each slot.
    painter.setPen(QPen(fairColour, std::max(1.5, line / 9), Qt::SolidLine, Qt::FlatCap));
    for (int k = 0; k <= g.last; ++k) {
        const qreal y = g.countY(fair[static_cast<std::size_t>(k)] * tally.total());
        painter.drawLine(
            QPointF(g.centre(k) - g.slot * 0.45, y), QPointF(g.centre(k) + g.slot * 0.45, y));
    }
    // Where k coins stop covering.
    if (coins >= 0) {
        const qreal x = std::min(g.plot.right(), g.plot.left() + g.slot * (coins + 1));
        painter.setPen(QPen(coinsLineColour, 1.5, Qt::DashLine));
        painter.drawLine(QPointF(x, g.plot.top()), QPointF(x, g.plot.bottom()));
    }
    paintShare(painter, g, tally, metrics);
    painter.restore();
}

} // namespace morvane
