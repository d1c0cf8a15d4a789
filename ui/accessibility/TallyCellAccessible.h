#pragma once

#include <QAccessibleWidget>

namespace morvane {

class TallyCell;

// What a screen reader hears for a cell of the tally table: its toss with its caption.
class TallyCellAccessible : public QAccessibleWidget {
public:
    explicit TallyCellAccessible(TallyCell* cell);

    QString text(QAccessible::Text t) const override;

private:
    const TallyCell* cell() const;
};

} // namespace morvane
