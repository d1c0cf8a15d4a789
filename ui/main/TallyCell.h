#pragma once

#include <QLabel>

namespace morvane {

// A cell of the tally table. A screen reader names it by its toss as well as its caption, since
// a caption alone ("3", "表") does not say which column it belongs to. The spoken name is built
// only when an assistive client asks for it, so the table's captions cost nothing extra to change.
class TallyCell : public QLabel {
    Q_OBJECT
public:
    enum class Row { Number, Face, Change };

    TallyCell(Row row, int toss, QWidget* parent);

    Row row() const { return row_; }
    int toss() const { return toss_; }

    QString spokenName() const;
    QString spokenDescription() const;

    // Tells assistive clients that the caption, and with it the spoken name, has changed.
    void announceCaption();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Row row_;
    int toss_;
};

} // namespace morvane
