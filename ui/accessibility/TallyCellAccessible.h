#pragma once

#include <QAccessibleInterface>
#include <QPointer>

namespace morvane {

class TallyTable;

// A header or cell: static text with its place on screen; a cell says its toss and caption, a
// header its caption, and reads as read-only, as Qt reports a label.
class TallyCellAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    TallyCellAccessible(TallyTable* table, int index);

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // What a widget without a focus offers: no action at all.
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    QPointer<TallyTable> table_;
    int index_;
};

} // namespace morvane
