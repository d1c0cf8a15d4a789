#include "main/TallyCell.h"

#include "TossRule.h"
#include "common/TallyWords.h"

#include <QCoreApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

namespace morvane {

namespace {

struct FaceWord {
    int face;
    const char* word;
};

// Speech engines without Japanese voices skip or spell out the kanji, and Japanese ones may read
// 表 alone as "hyou", so the face is also said as a word of the user's language.
constexpr FaceWord faceWords[] = { { frontFace, QT_TRANSLATE_NOOP("TallyCell", "front") },
    { backFace, QT_TRANSLATE_NOOP("TallyCell", "back") } };

QString captionOrEmpty(const QString& caption)
{
    return caption.isEmpty() ? TallyCell::tr("empty") : caption;
}

} // namespace

QString TallyCell::spokenName() const
{
    switch (row) {
    case Row::Header:
        return text;
    case Row::Number:
        return tr("toss %1").arg(toss);
    case Row::Face:
        return tr("toss %1: %2").arg(toss).arg(captionOrEmpty(text));
    case Row::Change:
        return tr("toss %1 balance: %2").arg(toss).arg(captionOrEmpty(text));
    }
    return {};
}

QString TallyCell::spokenDescription() const
{
    if (row != Row::Face)
        return {};
    for (const FaceWord& face : faceWords) {
        if (text == TallyWords::face(face.face))
            return tr(face.word);
    }
    return {};
}

void TallyCell::paint(QPainter& painter, const QWidget& sheet) const
{
    // Drawn in its own coordinates, as a label widget at this place would be: text placed from
    // the table's origin rounds glyphs differently on dense screens.
    painter.save();
    painter.translate(rect.topLeft());
    const QRect frame(QPoint(0, 0), rect.size());
    // A label is clipped to itself: at a fractional pixel ratio the header's pen-drawn frame
    // would otherwise cover one more row of device pixels below.
    painter.setClipRect(frame);
    if (filled)
        painter.fillRect(frame, sheet.palette().brush(QPalette::Window));
    QPalette colours = sheet.palette();
    colours.setColor(QPalette::WindowText, colour);
    painter.setFont(font);
    const QRect contents = frame.adjusted(lineWidth, lineWidth, -lineWidth, -lineWidth);
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, Qt::AlignCenter))
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    QStyle* style = sheet.style();
    if (row == Row::Header) {
        // A header frames itself in its caption's colour, black, as a boxed label does.
        QStyleOptionFrame option;
        option.initFrom(&sheet);
        option.palette = colours;
        option.rect = frame;
        option.frameShape = QFrame::Box;
        option.lineWidth = lineWidth;
        option.midLineWidth = 0;
        style->drawControl(QStyle::CE_ShapedFrame, &option, &painter, &sheet);
        style->drawItemText(
            &painter, contents, flags, colours, sheet.isEnabled(), text, QPalette::WindowText);
    } else {
        // The border as four filled edges, drawn once and black whatever the caption's colour
        // (a pen's rectangle costs several times as much).
        style->drawItemText(
            &painter, contents, flags, colours, sheet.isEnabled(), text, QPalette::WindowText);
        const int w = frame.width();
        const int h = frame.height();
        const int line = lineWidth;
        for (const QRect& edge : { QRect(0, 0, w, line), QRect(0, h - line, w, line),
                 QRect(0, line, line, h - 2 * line), QRect(w - line, line, line, h - 2 * line) })
            painter.fillRect(edge, Qt::black);
    }
    painter.restore();
}

} // namespace morvane
