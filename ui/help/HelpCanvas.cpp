#include "help/HelpCanvas.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

namespace morvane {

namespace {

constexpr int designedLineWidth = 1;
// Room kept free before the right border by condensed text, in designed pixels: text drawn up to
// the border looks cut off.
constexpr qreal condensedMargin = 4;

// The blank run that opens a line; it is kept at full width so that the indents line up.
qsizetype indentLength(const QString& line)
{
    qsizetype n = 0;
    while (n < line.size() && line.at(n).isSpace())
        ++n;
    return n;
}

} // namespace

HelpCanvas::HelpCanvas(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(designedLineWidth);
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
    textChanged();
}

void HelpCanvas::print(const QString& line)
{
    lines_.append(line);
    update();
    textChanged();
}

QString HelpCanvas::printedText() const
{
    QString text;
    for (const QString& line : lines_)
        text += line + QLatin1Char('\n');
    return text;
}

void HelpCanvas::textChanged()
{
    // Every activation clears and reprints the same 31 lines; one report after the batch, and
    // none when the text came out as before, keeps a screen reader from rereading it each time.
    if (announcePending_ || !QAccessible::isActive())
        return;
    announcePending_ = true;
    QMetaObject::invokeMethod(this, &HelpCanvas::announceText, Qt::QueuedConnection);
}

void HelpCanvas::announceText()
{
    announcePending_ = false;
    const QString text = printedText();
    if (text == announced_)
        return;
    QAccessibleTextUpdateEvent event(this, 0, announced_, text);
    announced_ = text;
    QAccessible::updateAccessibility(&event);
}

void HelpCanvas::setScale(qreal scale, QSize designed)
{
    scale_ = scale;
    designedRoom_ = designed.width() - 2 * designedLineWidth;
    update();
}

void HelpCanvas::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        condensing_ = -1;
    QFrame::changeEvent(event);
}

void HelpCanvas::condenseAs(const QStringList& block)
{
    block_ = block;
    condensing_ = -1;
    update();
}

qreal HelpCanvas::condensing() const
{
    if (condensing_ >= 0 && condensedRoom_ == room())
        return condensing_;
    condensedRoom_ = room();
    // The design face fits every line; only a wider substitute needs condensing, and then all
    // lines alike, or neighbouring lines would look set in different type.
    bool fits = true;
    qreal factor = 1.0;
    for (const QString& line : block_) {
        const qreal width = inkWidth(line);
        if (width <= 0)
            continue;
        const qreal room = this->room() - indentWidth(line);
        fits = fits && width <= room;
        factor = qMin(factor, (room - condensedMargin) / width);
    }
    condensing_ = fits ? 1.0 : qMax(factor, 0.0);
    return condensing_;
}

QPointF HelpCanvas::fromDesign(QPointF point) const
{
    return QPointF(contentsRect().topLeft()) + point * scale_;
}

QPointF HelpCanvas::toDesign(QPointF point) const
{
    return (point - QPointF(contentsRect().topLeft())) / scale_;
}

int HelpCanvas::room() const
{
    return designedRoom_ >= 0 ? designedRoom_ : contentsRect().width();
}

qreal HelpCanvas::indentWidth(const QString& line) const
{
    return QFontMetricsF(font()).horizontalAdvance(line.left(indentLength(line)));
}

qreal HelpCanvas::inkWidth(const QString& line) const
{
    // Only the ink must stay inside: trailing blanks leave none, some glyphs reach past their
    // advance.
    const QFontMetricsF metrics(font());
    const QString text = line.trimmed();
    return qMax(metrics.horizontalAdvance(text), metrics.boundingRect(text).right());
}

qreal HelpCanvas::horizontalScale(const QString& line) const
{
    // The program never wraps, and no Japanese face at hand is as narrow as the design face, so
    // text too wide for the canvas is drawn condensed rather than cut off at the border.
    const qreal width = inkWidth(line);
    const qreal room = this->room() - indentWidth(line);
    return qMin(condensing(), width > room ? room / width : 1.0);
}

qreal HelpCanvas::xAt(const QString& line, qsizetype column) const
{
    const QFontMetricsF metrics(font());
    const qsizetype indent = indentLength(line);
    if (column <= indent)
        return metrics.horizontalAdvance(line.left(column));
    return indentWidth(line)
        + horizontalScale(line) * metrics.horizontalAdvance(line.mid(indent, column - indent));
}

void HelpCanvas::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setClipRect(contentsRect());
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    int top = 0;
    for (const QString& line : lines_) {
        painter.save();
        painter.translate(fromDesign(QPointF(indentWidth(line), top + metrics.ascent())));
        painter.scale(horizontalScale(line) * scale_, scale_);
        painter.drawText(0, 0, line.trimmed());
        painter.restore();
        top += metrics.lineSpacing();
    }
}

} // namespace morvane
