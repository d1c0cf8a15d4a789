#include "TallyCell.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QPainter>
#include <QStyle>

namespace morvane {

namespace {

struct FaceWord {
    const char16_t* face;
    const char* word;
};

// Speech engines without Japanese voices skip or spell out the kanji, and Japanese ones may read
// 表 alone as "hyou", so the face is also said as a word of the user's language.
constexpr FaceWord faceWords[] = { { u"表", QT_TRANSLATE_NOOP("TallyCell", "front") },
    { u"裏", QT_TRANSLATE_NOOP("TallyCell", "back") } };

QString captionOrEmpty(const QString& caption)
{
    return caption.isEmpty() ? QCoreApplication::translate("TallyCell", "empty") : caption;
}

} // namespace

TallyCell::TallyCell(Row row, int toss, QWidget* parent)
    : QLabel(parent)
    , row_(row)
    , toss_(toss)
{
}

QString TallyCell::spokenName() const
{
    switch (row_) {
    case Row::Number:
        return QCoreApplication::translate("TallyCell", "toss %1").arg(toss_);
    case Row::Face:
        return QCoreApplication::translate("TallyCell", "toss %1: %2")
            .arg(toss_)
            .arg(captionOrEmpty(text()));
    case Row::Change:
        return QCoreApplication::translate("TallyCell", "toss %1 balance: %2")
            .arg(toss_)
            .arg(captionOrEmpty(text()));
    }
    return {};
}

QString TallyCell::spokenDescription() const
{
    if (row_ != Row::Face)
        return {};
    for (const FaceWord& face : faceWords) {
        if (text() == QString::fromUtf16(face.face))
            return QCoreApplication::translate("TallyCell", face.word);
    }
    return {};
}

void TallyCell::announceCaption()
{
    // QLabel::setText already reports the name change; the face's English word goes with it.
    if (row_ != Row::Face || !QAccessible::isActive())
        return;
    QAccessibleEvent event(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

void TallyCell::paintEvent(QPaintEvent* /*event*/)
{
    // What QLabel paints for a plain caption, but with one painter and the border drawn once, as
    // four filled edges (a pen's rectangle costs several times as much): QFrame would draw it in
    // the caption's colour, and the grid stays black whatever the face.
    QPainter painter(this);
    const Qt::LayoutDirection direction
        = text().isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    const int flags = int(QStyle::visualAlignment(direction, alignment()))
        | (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft);
    style()->drawItemText(
        &painter, contentsRect(), flags, palette(), isEnabled(), text(), foregroundRole());
    const int w = width();
    const int h = height();
    const int line = lineWidth();
    for (const QRect& edge : { QRect(0, 0, w, line), QRect(0, h - line, w, line),
             QRect(0, line, line, h - 2 * line), QRect(w - line, line, line, h - 2 * line) })
        painter.fillRect(edge, Qt::black);
}

} // namespace morvane
