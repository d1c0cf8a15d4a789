#pragma once

#include "Journal.h"
#include "JournalFile.h"

#include <QDialog>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace morvane {

// The earlier lessons' journals, the newest first, one row each: the date and time the lesson
// began and its number of runs, or that it cannot be read. Reopen takes the chosen one; a
// journal that cannot be read is listed but cannot be chosen.
class LessonsDialog : public QDialog {
    Q_OBJECT
public:
    explicit LessonsDialog(std::vector<Lesson> lessons, QWidget* parent = nullptr);

    // The lesson chosen, or null.
    const Lesson* chosen() const;

    QTreeWidget* list() const { return list_; }
    QLabel* emptyLabel() const { return empty_; }
    QPushButton* reopenButton() const { return reopen_; }

    // The one line the runs window shows when the journal cannot be written.
    static QString failureNotice(const Journal::Failure& failure);
    // Asks before the kept runs leave the chart and the tally; true to clear them.
    static bool confirmClear(QWidget* parent, int runs);

private:
    std::vector<Lesson> lessons_;
    QTreeWidget* list_;
    QLabel* empty_;
    QPushButton* reopen_;
};

} // namespace morvane
