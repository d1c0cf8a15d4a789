#include "HelpCanvas.h"

#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace morvane {

HelpCanvas::HelpCanvas(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void HelpCanvas::cls()
{
    lines_.clear();
    update();
}

void HelpCanvas::print(const QString& line)
{
    lines_.append(line);
    update();
}

qreal HelpCanvas::horizontalScale(const QString& line) const
{
    // The program never wraps, and no Japanese face at hand is as narrow as the design face, so
    // a line too wide for the canvas is drawn condensed rather than cut off at the border.
    const QFontMetricsF metrics(font());
    // Some glyphs reach past their advance; their ink must stay inside as well.
    const qreal width = qMax(metrics.horizontalAdvance(line), metrics.boundingRect(line).right());
    const qreal room = contentsRect().width();
    return width > room ? room / width : 1.0;
}

void HelpCanvas::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int top = contentsRect().top();
    for (const QString& line : lines_) {
        painter.save();
        painter.translate(contentsRect().left(), top + metrics.ascent());
        painter.scale(horizontalScale(line), 1.0);
        painter.drawText(0, 0, line);
        painter.restore();
        top += metrics.lineSpacing();
    }
}

} // namespace morvane
