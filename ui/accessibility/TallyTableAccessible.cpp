/*
 * Exposes the table's cells as accessible children, although they are not widgets. An interface is
 * created on the first request for its index and registered with Qt, and only its id is kept here.
 * Later requests and reverse lookups go through that id.
 */
#include "accessibility/TallyTableAccessible.h"

#include "accessibility/TallyCellAccessible.h"
#include "main/TallyTable.h"

namespace morvane {

TallyTableAccessible::TallyTableAccessible(TallyTable* table)
    : QAccessibleWidget(table)
{
}

TallyTableAccessible::~TallyTableAccessible()
{
    // Qt's registry holds the cell interfaces, so they are removed here; 0 marks a cell nobody
    // asked for.
    for (QAccessible::Id id : cells_) {
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    }
}

int TallyTableAccessible::childCount() const
{
    return int(table()->cells().size());
}

QAccessibleInterface* TallyTableAccessible::child(int index) const
{
    if (index < 0 || index >= childCount())
        return nullptr;
    // Sized once, on the first valid request, so the table's cell count must not grow afterwards.
    if (cells_.empty())
        cells_.resize(table()->cells().size(), 0);
    QAccessible::Id& id = cells_[std::size_t(index)];
    if (id == 0) {
        auto* cell = new TallyCellAccessible(const_cast<TallyTable*>(table()), index);
        id = QAccessible::registerAccessibleInterface(cell);
    }
    return QAccessible::accessibleInterface(id);
}

int TallyTableAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
    // Cells not yet requested hold 0, which no registered interface has, so they cannot match.
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        if (cells_[i] == id)
            return int(i);
    }
    return -1;
}

const TallyTable* TallyTableAccessible::table() const
{
    return static_cast<const TallyTable*>(object());
}

} // namespace morvane
