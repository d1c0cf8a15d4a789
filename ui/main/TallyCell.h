#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QFont>
#include <QRect>
#include <QString>

class QPainter;
class QWidget;

namespace morvane {

// A header or cell of the tally table: not a widget of its own, but what the table draws and
// what a screen reader finds at its place. A reader names a cell by its toss as well as its
// caption, since a caption alone ("3", "表") does not say which column it belongs to.
struct TallyCell {
    enum class Row { Header, Number, Face, Change };

    Row row = Row::Header;
    int toss = 0; // 1 to 100; 0 for a header
    QString name; // Lab(k), Labme(k), tm(k), or the header's Label name
    QRect designed; // at the designed size, in the table's coordinates
    QRect rect; // where it stands now, in the table's coordinates
    QString text;
    QFont font; // as drawn: the row's font, condensed where the caption would not fit
    QColor colour { Qt::black }; // the caption's
    bool filled = false; // on white; the headers and numbers show the window's colour through
    int lineWidth = 1; // of the black border

    QString spokenName() const;
    QString spokenDescription() const;

    // Draws it as a bordered label at its place; `sheet` lends the style and palette.
    void paint(QPainter& painter, const QWidget& sheet) const;

    Q_DECLARE_TR_FUNCTIONS(TallyCell)
};

} // namespace morvane
