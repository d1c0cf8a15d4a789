#include "TallyTable.h"

#include "CellStyle.h"
#include "Fonts.h"
#include "Form1Layout.h"
#include "TallyCell.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTimer>

namespace morvane {

namespace {

struct CellRow {
    TallyCell::Row row;
    const char* name;
    int (*top)(int);
};

constexpr std::array<CellRow, 3> cellRows { {
    { TallyCell::Row::Number, "Lab(%1)", form1::numberRowTop },
    { TallyCell::Row::Face, "Labme(%1)", form1::faceRowTop },
    { TallyCell::Row::Change, "tm(%1)", form1::changeRowTop },
} };

// What the toss step writes that nothing on screen holds before the first toss: the faces (Han
// script, a font engine and fallback search of its own) and the minus of a negative balance.
constexpr const char16_t* firstTossTexts[] = { u"表", u"裏", u"-1" };

} // namespace

TallyTable::TallyTable(QWidget* parent)
    : QWidget(parent)
{
    // Showing or hiding a child of the window makes Qt recompute its siblings' opaque region;
    // with the cells on a sheet of their own that ends above the coin, Form1 sees one region
    // here instead of 200 opaque cells, and repainting the coin walks none of them.
    setObjectName(QStringLiteral("table"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The cells' font and colours, set once here for all of them to inherit; the sheet itself
    // fills nothing, so the white shows only in the cells that fill their background.
    setFont(designFont(form1::cellPoints, true));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Qt::black);
    colours.setColor(QPalette::Window, form1::white);
    setPalette(colours);
    addHeaders();
    for (int k = 1; k <= tossesPerRun; ++k) {
        addCell(0, k);
        labme_[k] = addCell(1, k);
        tm_[k] = addCell(2, k);
        labme_[k]->setAutoFillBackground(true);
        tm_[k]->setAutoFillBackground(true);
    }
    // At the window's origin, so the cells keep the window's coordinates.
    setGeometry(QRect(QPoint(0, 0), childrenRect().bottomRight()));
}

void TallyTable::addHeaders()
{
    for (const form1::HeaderRow& row : form1::headers) {
        for (int r = 0; r < form1::blocks; ++r) {
            const char* text = (r == 3 || r == 5) ? row.captionWithSpace : row.caption;
            styleCell(new QLabel(this), QString::fromUtf8(row.names[r]),
                form1::headerRect(r, row.rowTop), QCoreApplication::translate("Form1", text),
                row.points);
        }
    }
}

TallyCell* TallyTable::addCell(int row, int k)
{
    const CellRow& design = cellRows[row];
    auto* cell = new TallyCell(design.row, k, this);
    const QString number = design.row == TallyCell::Row::Number ? QString::number(k) : QString();
    styleCell(cell, QString::fromLatin1(design.name).arg(k), form1::cellRect(k, design.top), number,
        form1::cellPoints);
    return cell;
}

void TallyTable::setFaceCaption(int k, const QString& caption)
{
    setCellText(labme_[k], caption);
    labme_[k]->announceCaption();
}

void TallyTable::setChangeCaption(int k, const QString& caption)
{
    setCellText(tm_[k], caption);
}

void TallyTable::setFaceColour(int k, const QColor& colour)
{
    setColour(labme_[k], QPalette::WindowText, colour);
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
    for (const char16_t* text : firstTossTexts) {
        const QString caption = QString::fromUtf16(text);
        QFontMetrics(cells).horizontalAdvance(caption);
        painter.drawText(QPointF(0, 0), caption);
    }
}

std::vector<TossCaptions> TallyTable::filledTosses() const
{
    std::vector<TossCaptions> tosses;
    for (int k = 1; k <= tossesPerRun; ++k) {
        if (!labme_[k]->text().isEmpty())
            tosses.push_back({ k, labme_[k]->text().toStdString(), tm_[k]->text().toStdString() });
    }
    return tosses;
}

} // namespace morvane
