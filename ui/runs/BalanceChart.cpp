#include "runs/BalanceChart.h"

#include "runs/ChartText.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace morvane {

const QColor BalanceChart::lineColour { 0, 0, 200 };

namespace {

const QColor playedColour { 90, 90, 90, 90 };
const QColor quickColour { 120, 120, 120, 35 };
const QColor markColour { 190, 0, 0 };

QPainterPath runPath(const ChartGeometry& g, const Run& run)
{
    QPainterPath path(g.point(0, 0));
    int k = 0;
    for (const int balance : run.balances())
        path.lineTo(g.point(++k, balance));
    return path;
}

} // namespace

int ChartGeometry::rangeFor(const RunHistory& history)
{
    const int widest = history.widestBalance();
    return std::max(10, (widest + 9) / 10 * 10);
}

BalanceChart::BalanceChart(const RunHistory& history, QWidget* parent)
    : QWidget(parent)
    , history_(history)
{
    setObjectName(QStringLiteral("balanceChart"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(tr("Balance chart"));
    updateDescription();
}

ChartGeometry BalanceChart::geometryFor(
    const QRectF& area, const RunHistory& history, const QFont& font)
{
    const QFontMetricsF metrics(font);
    const qreal left = metrics.horizontalAdvance(QStringLiteral("-100")) + metrics.height() * 0.6;
    const qreal top = metrics.height() * 1.4;
    const qreal bottom = metrics.height() * 1.4;
    const qreal right = metrics.height() * 0.8;
    return { area.adjusted(left, top, -right, -bottom), ChartGeometry::rangeFor(history) };
}

ChartGeometry BalanceChart::geometryNow() const
{
    return geometryFor(QRectF(rect()), history_, font());
}

void BalanceChart::paintChart(QPainter& painter, const QRectF& area, const RunHistory& history,
    const QFont& font, bool withCurrent)
{
    const ChartGeometry g = geometryFor(area, history, font);
    const QFontMetricsF metrics(font);
    const qreal unit = metrics.height() / 8.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.fillRect(area, Qt::white);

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
        painter.drawText(QRectF(area.left(), at.y() - metrics.height() / 2,
                             at.x() - area.left() - unit * 3, metrics.height()),
            Qt::AlignRight | Qt::AlignVCenter, QString::number(b));
    }

    for (std::size_t i = 0; i < history.kept().size(); ++i) {
        // The complete run still on the table is drawn as the current one.
        if (static_cast<int>(i) == history.currentKeptIndex())
            continue;
        const Run& run = history.kept()[i];
        painter.setPen(QPen(run.quick ? quickColour : playedColour, unit * 1.5, Qt::SolidLine,
            Qt::RoundCap, Qt::RoundJoin));
        painter.drawPath(runPath(g, run));
    }

    // The zero line and the toss-35 mark stand above the faded runs.
    painter.setPen(QPen(Qt::black, unit * 1.2));
    painter.drawLine(g.point(0, 0), g.point(100, 0));
    painter.setPen(QPen(markColour, unit * 1.2, Qt::DashLine));
    painter.drawLine(g.point(participants, -g.range), g.point(participants, g.range));
    painter.setPen(markColour);
    const QPointF top = g.point(participants, g.range);
    painter.drawText(QRectF(top.x() - 60 * unit, area.top(), 120 * unit, top.y() - area.top()),
        Qt::AlignHCenter | Qt::AlignVCenter, tr("toss 35: the 35 participants"));
    painter.restore();
    if (withCurrent)
        paintCurrent(painter, g, history.current(), unit * 3);
}

void BalanceChart::paintCurrent(
    QPainter& painter, const ChartGeometry& g, const Run& run, qreal width)
{
    if (run.empty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(lineColour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(runPath(g, run));
    painter.restore();
}

void BalanceChart::paintEvent(QPaintEvent*)
{
    const qreal dpr = devicePixelRatioF();
    const int range = ChartGeometry::rangeFor(history_);
    if (background_.isNull() || background_.size() != size() * dpr || range != drawnRange_) {
        background_ = QPixmap(size() * dpr);
        background_.setDevicePixelRatio(dpr);
        QPainter p(&background_);
        paintChart(p, QRectF(rect()), history_, font(), false);
        drawnRange_ = range;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
    const QFontMetricsF metrics(font());
    paintCurrent(painter, geometryNow(), history_.current(), metrics.height() / 8.0 * 3);
}

void BalanceChart::resizeEvent(QResizeEvent*)
{
    background_ = QPixmap();
}

void BalanceChart::tossAdded()
{
    updateDescription();
    const Run& run = history_.current();
    if (ChartGeometry::rangeFor(history_) != drawnRange_ || run.tosses() < 1) {
        update();
        return;
    }
    // The new segment, from the toss before to this one, with the pen's width around it.
    const ChartGeometry g = geometryNow();
    const int k = run.tosses();
    const QPointF from = g.point(k - 1, run.balanceAt(k - 1));
    const QPointF to = g.point(k, run.balanceAt(k));
    const int pad = static_cast<int>(std::ceil(QFontMetricsF(font()).height() / 8.0 * 3)) + 2;
    update(QRectF(from, to).normalized().toAlignedRect().adjusted(-pad, -pad, pad, pad));
}

void BalanceChart::runsChanged()
{
    background_ = QPixmap();
    updateDescription();
    update();
}

void BalanceChart::updateDescription()
{
    setAccessibleDescription(ChartText::chartDescription(history_));
}

} // namespace morvane
