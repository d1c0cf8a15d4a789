#pragma once

#include <QAccessibleInterface>
#include <QAccessibleWidget>
#include <QPointer>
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
