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

    // Draws the canvas `scale` times its designed size (outer size `designed`): the text keeps
    // its designed font, line breaks and condensing, only larger, so every line still fits.
    void setScale(qreal scale, QSize designed);
    qreal scale() const { return scale_; }
    // A point given in designed pixels from the inside's top left, in the canvas's own pixels.
    QPointF fromDesign(QPointF point) const;
    QPointF toDesign(QPointF point) const;

    // Condenses every printed line by one factor, the least at which each line of `block` fits
    // inside the border with a small margin, so that the lines read as one text; 1 when every
    // line of it fits as it is.
    void condenseAs(const QStringList& block);
    qreal condensing() const;

    // Width of the blanks that open a line, drawn as they are.
    qreal indentWidth(const QString& line) const;
    // How much the text after the indent is condensed across: the common factor, or less for a
    // line that would not fit even so; 1 when it fits as it is and nothing is condensed.
    qreal horizontalScale(const QString& line) const;
    // Where the pen stands before character `column` of a printed line, from the inside's left.
    // These three are in designed pixels, whatever the scale.
    qreal xAt(const QString& line, qsizetype column) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int room() const;
    qreal inkWidth(const QString& line) const;
    void textChanged();
    void announceText();

    QStringList lines_;
    QString announced_; // the text assistive clients were last told of
    bool announcePending_ = false;
    qreal scale_ = 1.0;
    int designedRoom_ = -1; // inside width at the designed size, once scaled
    QStringList block_;
    mutable qreal condensing_ = -1; // worked out when first asked for, -1 until then
    mutable int condensedRoom_ = -1; // the room it was worked out for
};

} // namespace morvane
