#pragma once

#include <QAccessibleWidget>
#include <vector>

namespace morvane {

class TallyTable;

// The tally table as a screen reader finds it: a plain pane whose children are its headers and
// cells, as if each were a label of its own.
class TallyTableAccessible : public QAccessibleWidget {
public:
    explicit TallyTableAccessible(TallyTable* table);
    ~TallyTableAccessible() override;
    TallyTableAccessible(const TallyTableAccessible&) = delete;
    TallyTableAccessible& operator=(const TallyTableAccessible&) = delete;

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    const TallyTable* table() const;

    // Made when a client first asks for a cell, kept with their ids until the table goes.
    mutable std::vector<QAccessible::Id> cells_;
};

} // namespace morvane
