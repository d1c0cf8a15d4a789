#pragma once

#include <QFrame>
#include <QStringList>

namespace morvane {

// A text canvas printed on line by line, like a picture box: it remembers what was printed so
// that it can redraw it whenever it is exposed again.
class HelpCanvas : public QFrame {
    Q_OBJECT
public:
    explicit HelpCanvas(QWidget* parent = nullptr);

    // Clears the canvas and puts the print position back at its top left.
    void cls();
    // Prints one line at the print position, then moves it to the start of the next line.
    void print(const QString& line);

    const QStringList& lines() const { return lines_; }
    // The printed lines as one text, each ended by its line break, as screen readers read it.
    QString printedText() const;

    // Width of the blanks that open a line, drawn as they are.
    qreal indentWidth(const QString& line) const;
    // How much the text after the indent is condensed across to fit inside the border: 1 when it
    // fits as it is.
    qreal horizontalScale(const QString& line) const;
    // Where the pen stands before character `column` of a printed line, from the inside's left.
    qreal xAt(const QString& line, qsizetype column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void textChanged();
    void announceText();

    QStringList lines_;
    QString announced_; // the text assistive clients were last told of
    bool announcePending_ = false;
};

} // namespace morvane
