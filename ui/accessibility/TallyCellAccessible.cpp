#include "TallyCellAccessible.h"

#include "TallyCell.h"

namespace morvane {

TallyCellAccessible::TallyCellAccessible(TallyCell* cell)
    : QAccessibleWidget(cell, QAccessible::StaticText)
{
}

QString TallyCellAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return cell()->spokenName();
    case QAccessible::Description:
        return cell()->spokenDescription();
    default:
        return QAccessibleWidget::text(t);
    }
}

const TallyCell* TallyCellAccessible::cell() const
{
    return static_cast<const TallyCell*>(object());
}

} // namespace morvane
