/*
 * Describes one cell of the tally table, which is not a widget, to assistive clients. Each
 * instance holds only a guarded pointer to the table and an index, and looks up caption, place and
 * state there on every call, so a changed caption needs no update here. The interface may outlive
 * the table, so the methods that read from it test the pointer first. Navigation leads up to the
 * table and never further down.
 */
#include "accessibility/TallyCellAccessible.h"

#include "main/TallyTable.h"

#include <QWidget>
#include <QWindow>

namespace morvane {

TallyCellAccessible::TallyCellAccessible(TallyTable* table, int index)
    : table_(table)
    , index_(index)
{
}

bool TallyCellAccessible::isValid() const
{
    // The guarded pointer turns null when the table is destroyed, which tells Qt that this
    // interface no longer stands for anything.
    return !table_.isNull();
}

QObject* TallyCellAccessible::object() const
{
    // No object of its own: the table's would give a reader the table in its place.
    return nullptr;
}

QWindow* TallyCellAccessible::window() const
{
    return table_ ? table_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* TallyCellAccessible::focusChild() const
{
    return nullptr;
}

QAccessibleInterface* TallyCellAccessible::childAt(int /*x*/, int /*y*/) const
{
    return nullptr;
}

QAccessibleInterface* TallyCellAccessible::parent() const
{
    return QAccessible::queryAccessibleInterface(table_.data());
}

QAccessibleInterface* TallyCellAccessible::child(int /*index*/) const
{
    return nullptr;
}

int TallyCellAccessible::childCount() const
{
    return 0;
}

int TallyCellAccessible::indexOfChild(const QAccessibleInterface* /*child*/) const
{
    return -1;
}

QString TallyCellAccessible::text(QAccessible::Text t) const
{
    if (!table_)
        return {};
    // The index is not checked here: TallyTableAccessible::child() creates cells only for indexes
    // within the table's range.
    const TallyCell& cell = table_->cells()[std::size_t(index_)];
    switch (t) {
    case QAccessible::Name:
        return cell.spokenName();
    case QAccessible::Description:
        return cell.spokenDescription();
    default:
        return {};
    }
}

void TallyCellAccessible::setText(QAccessible::Text /*t*/, const QString& /*text*/) { }

QRect TallyCellAccessible::rect() const
{
    // Nowhere while the table is hidden, as Qt says of a hidden widget.
    if (!table_ || !table_->isVisible())
        return {};
    const QRect cell = table_->cells()[std::size_t(index_)].rect;
    // The cell's rectangle is relative to the table, so only its corner is mapped to the screen;
    // the size carries over.
    return QRect(table_->mapToGlobal(cell.topLeft()), cell.size());
}

QAccessible::Role TallyCellAccessible::role() const
{
    return QAccessible::StaticText;
}

QAccessible::State TallyCellAccessible::state() const
{
    QAccessible::State state;
    if (!table_)
        return state;
    // The same flag isVisible() reads, so a cell marked invisible also has an empty rectangle.
    if (!table_->testAttribute(Qt::WA_WState_Visible))
        state.invisible = true;
    if (!table_->isEnabled())
        state.disabled = true;
    if (table_->cells()[std::size_t(index_)].row == TallyCell::Row::Header)
        state.readOnly = true;
    return state;
}

void* TallyCellAccessible::interface_cast(QAccessible::InterfaceType t)
{
    // The cast matters: the action base sits at another address than the first base, and a void
    // pointer cannot be adjusted afterwards.
    if (t == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList TallyCellAccessible::actionNames() const
{
    return {};
}

void TallyCellAccessible::doAction(const QString& /*actionName*/) { }

QStringList TallyCellAccessible::keyBindingsForAction(const QString& /*actionName*/) const
{
    return {};
}

} // namespace morvane
