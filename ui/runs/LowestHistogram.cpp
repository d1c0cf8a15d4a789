#include "runs/LowestHistogram.h"

#include "runs/ChartText.h"

#include <QPainter>
#include <algorithm>

namespace morvane {

namespace {

const QColor barColour { 70, 110, 180 };

} // namespace

LowestHistogram::LowestHistogram(const RunHistory& history, QWidget* parent)
    : QWidget(parent)
    , history_(history)
{
    setObjectName(QStringLiteral("lowestHistogram"));
    setAccessibleName(tr("Histogram of the lowest balance"));
    runsChanged();
}

void LowestHistogram::runsChanged()
{
    setAccessibleDescription(ChartText::histogramDescription(history_));
    update();
}

void LowestHistogram::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintHistogram(painter, QRectF(rect()), history_, font());
}

void LowestHistogram::paintHistogram(
    QPainter& painter, const QRectF& area, const RunHistory& history, const QFont& font, int)
{
    const QFontMetricsF metrics(font);
    const qreal line = metrics.height();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.fillRect(area, Qt::white);
    painter.setPen(Qt::black);
    painter.drawText(QRectF(area.left(), area.top(), area.width(), line * 1.2),
        Qt::AlignHCenter | Qt::AlignVCenter, ChartText::histogramCaption(history));

    const std::vector<HistogramBar> bars = history.lowestHistogram();
    const QRectF plot = area.adjusted(line, line * 2.4, -line, -line * 1.4);
    if (bars.empty() || plot.width() <= 0 || plot.height() <= 0) {
        painter.restore();
        return;
    }
    const int most = std::max_element(bars.begin(), bars.end(), [](const auto& a, const auto& b) {
        return a.count < b.count;
    })->count;
    const qreal slot = plot.width() / static_cast<qreal>(bars.size());
    // Every label fits in its slot only when the slots are wide enough; otherwise every few.
    const int labelEvery = std::max(
        1, static_cast<int>(metrics.horizontalAdvance(QStringLiteral("-00")) * 1.3 / slot) + 1);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const HistogramBar& bar = bars[i];
        const qreal x = plot.left() + slot * static_cast<qreal>(i);
        const qreal h = plot.height() * bar.count / std::max(most, 1);
        const QRectF column(x + slot * 0.1, plot.bottom() - h, slot * 0.8, h);
        painter.fillRect(column, barColour);
        if (bar.count > 0 && slot >= metrics.horizontalAdvance(QString::number(bar.count))) {
            painter.drawText(QRectF(x, column.top() - line, slot, line),
                Qt::AlignHCenter | Qt::AlignBottom, QString::number(bar.count));
        }
        if (i % static_cast<std::size_t>(labelEvery) == 0 || bar.balance == 0) {
            painter.drawText(QRectF(x - slot, plot.bottom() + line * 0.1, slot * 3, line),
                Qt::AlignHCenter | Qt::AlignTop, QString::number(bar.balance));
        }
    }
    painter.setPen(QColor(60, 60, 60));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.restore();
}

} // namespace morvane
