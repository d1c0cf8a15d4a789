#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace morvane {

class TallyTable;

// Ctrl+C (the platform's Copy keys) anywhere in the window puts the tosses the table holds on
// the clipboard as tab-separated lines, so that a class can look at the run in a spreadsheet.
class RunCopy : public QObject {
    Q_OBJECT
public:
    RunCopy(const TallyTable& table, QWidget* window);

    QString text() const;
    void copy();

signals:
    // After every copy, with the number of tosses it held.
    void copied(int tosses);

private:
    const TallyTable& table_;
};

} // namespace morvane
