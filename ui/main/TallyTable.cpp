#include "main/TallyTable.h"

#include "TossRule.h"
#include "common/Fonts.h"
#include "common/ScaleToFit.h"
#include "main/FitText.h"
#include "main/Form1Layout.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace morvane {

namespace {

using Row = TallyCell::Row;

constexpr std::size_t headerCount = form1::headers.size() * form1::blocks;

struct CellRow {
    Row row;
    const char* name;
    int (*top)(int);
};

constexpr std::array<CellRow, 3> cellRows { {
    { Row::Number, "Lab(%1)", form1::numberRowTop },
    { Row::Face, "Labme(%1)", form1::faceRowTop },
    { Row::Change, "tm(%1)", form1::changeRowTop },
} };

std::size_t cellIndex(Row row, int k)
{
    return headerCount + std::size_t(k - 1) * cellRows.size() + std::size_t(row) - 1;
}

// Tells assistive clients what changed in a cell; its interface is made only for a client.
void announce(TallyTable* table, std::size_t index, QAccessible::Event change)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* sheet = QAccessible::queryAccessibleInterface(table);
    if (QAccessibleInterface* cell = sheet ? sheet->child(int(index)) : nullptr) {
        QAccessibleEvent event(cell, change);
        QAccessible::updateAccessibility(&event);
    }
}

} // namespace

TallyTable::TallyTable(QWidget* parent)
    : QWidget(parent)
{
    // Showing or hiding a child of the window makes Qt recompute its siblings' opaque region;
    // with the cells on a sheet of their own that ends above the coin, Form1 sees one region
    // here, and repainting the coin walks no cells.
    setObjectName(QStringLiteral("table"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cells' font and colours; the sheet itself fills nothing, so the white shows only in
    // the cells that fill their background.
    setFont(designFont(form1::cellPoints, true));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Window, form1::white);
    setPalette(colours);
    cells_.reserve(headerCount + cellRows.size() * tossesPerRun);
    addHeaders();
    for (int k = 1; k <= tossesPerRun; ++k) {
        for (const CellRow& design : cellRows)
            addCell(design.row, k);
    }
    QRect covered;
    for (TallyCell& cell : cells_) {
        covered |= cell.designed;
        fit(std::size_t(&cell - cells_.data()));
    }
    // At the window's origin, so the cells keep the window's coordinates.
    setGeometry(QRect(QPoint(0, 0), covered.bottomRight()));
}

void TallyTable::addHeaders()
{
    for (const form1::HeaderRow& row : form1::headers) {
        for (int r = 0; r < form1::blocks; ++r) {
            const bool spaced = (r == 3 || r == 5) && row.captionWithSpace;
            TallyCell cell;
            cell.name = QString::fromUtf8(row.names[r]);
            cell.designed = cell.rect = form1::headerRect(r, row.rowTop);
            cell.text = spaced ? QCoreApplication::translate("Form1", row.captionWithSpace)
                               : TallyWords::rowHeader(row.words);
            cells_.push_back(cell);
            headerFonts_.push_back(designFont(row.points, true).resolve(font()));
        }
    }
}

void TallyTable::addCell(Row row, int k)
{
    const CellRow& design = cellRows[std::size_t(row) - 1];
    TallyCell cell;
    cell.row = row;
    cell.toss = k;
    cell.name = QString::fromLatin1(design.name).arg(k);
    cell.designed = cell.rect = form1::cellRect(k, design.top);
    cell.text = row == Row::Number ? QString::number(k) : QString();
    cell.filled = row != Row::Number;
    cells_.push_back(cell);
}

TallyCell& TallyTable::numbered(Row row, int k)
{
    return cells_[cellIndex(row, k)];
}

const TallyCell* TallyTable::cell(const QString& name) const
{
    const int index = indexOf(name);
    return index < 0 ? nullptr : &cells_[std::size_t(index)];
}

int TallyTable::indexOf(const QString& name) const
{
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i].name == name)
            return int(i);
    }
    return -1;
}

QFont TallyTable::naturalFont(std::size_t index) const
{
    if (index < headerCount)
        return ScaleToFit::scaledFont(headerFonts_[index], scale_).resolve(font());
    return font();
}

void TallyTable::fit(std::size_t index)
{
    // The substitute faces run wider than the design face: a caption that would not fit inside
    // the border is condensed just enough.
    TallyCell& cell = cells_[index];
    const QFont natural = naturalFont(index);
    const QFont fitted = fittedFont(natural, cell.text, cell.rect.width() - 2 * cell.lineWidth);
    const bool condensed
        = fitted.stretch() != QFont::AnyStretch && fitted.stretch() != QFont::Unstretched;
    cell.font = condensed ? fitted : natural;
}

void TallyTable::setText(Row row, int k, const QString& caption)
{
    const std::size_t index = cellIndex(row, k);
    TallyCell& cell = cells_[index];
    if (cell.text == caption)
        return;
    cell.text = caption;
    fit(index);
    update(cell.rect);
    announce(this, index, QAccessible::NameChanged);
    // The face's word of the user's language goes with its name.
    if (row == Row::Face)
        announce(this, index, QAccessible::DescriptionChanged);
}

void TallyTable::setFaceCaption(int k, const QString& caption)
{
    setText(Row::Face, k, caption);
}

void TallyTable::setChangeCaption(int k, const QString& caption)
{
    setText(Row::Change, k, caption);
}

void TallyTable::setFaceColour(int k, const QColor& colour)
{
    TallyCell& cell = numbered(Row::Face, k);
    if (cell.colour == colour)
        return;
    cell.colour = colour;
    update(cell.rect);
}

void TallyTable::rescale(qreal scale)
{
    // The places, borders and fonts a widget of each cell's design would take (ScaleToFit);
    // the sheet itself has been placed and given its scaled font already.
    scale_ = scale;
    const int line = ScaleToFit::scaledRect(QRect(0, 0, 1, 1), scale).width(); // a 1-pixel line
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        cells_[i].rect = ScaleToFit::scaledRect(cells_[i].designed, scale);
        cells_[i].lineWidth = line;
        fit(i);
    }
    update();
}

void TallyTable::paintEvent(QPaintEvent* event)
{
    // In the order the cells were laid out: where two borders overlap, the later cell's is
    // drawn over the earlier cell's white. Only cells in the region itself: a toss dirties its two
    // cells and the strip under Init at the top, and the rectangle around them would take in
    // every cell between, all clipped away.
    QPainter painter(this);
    const QRegion& dirty = event->region();
    for (const TallyCell& cell : cells_) {
        if (dirty.intersects(cell.rect))
            cell.paint(painter, *this);
    }
}

bool TallyTable::event(QEvent* event)
{
    // The sheet gets a paint event with the first frame and its font changes when the window
    // rescales: then, once the frame is out, is the time to pay for what the first toss draws.
    if (event->type() == QEvent::Paint && !painted_) {
        painted_ = true;
        scheduleWarmUp();
    } else if (event->type() == QEvent::FontChange && painted_) {
        scheduleWarmUp();
    }
    return QWidget::event(event);
}

void TallyTable::scheduleWarmUp()
{
    if (warmUpPending_)
        return;
    warmUpPending_ = true;
    QTimer::singleShot(0, this, &TallyTable::warmUp);
}

void TallyTable::warmUp()
{
    // Measuring builds the font engine and the shaping plan, as fitting a caption does; drawing
    // at the window's pixel density rasterises the glyphs into the font engine's cache.
    warmUpPending_ = false;
    const QFont& cells = font();
    QImage scratch(QSize(4, 4) * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
    scratch.setDevicePixelRatio(devicePixelRatio());
    QPainter painter(&scratch);
    painter.setFont(cells);
    // What the toss step writes that nothing on screen holds before the first toss: the faces (Han
    // script, a font engine and fallback search of its own) and the minus of a negative balance.
    for (const QString& caption :
        { TallyWords::face(frontFace), TallyWords::face(backFace), QStringLiteral("-1") }) {
        QFontMetrics(cells).horizontalAdvance(caption);
        painter.drawText(QPointF(0, 0), caption);
    }
}

} // namespace morvane
