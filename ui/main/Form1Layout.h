#pragma once

#include "View.h"
#include "common/TallyWords.h"
#include "common/Twips.h"

#include <QColor>
#include <QRect>
#include <QtGlobal>
#include <array>

namespace morvane {

// The main window's design, in twips as it was drawn.
struct ControlDesign {
    const char* name;
    const char* text; // English source, translated in the "Form1" context when shown
    QRect rect; // pixels
    qreal points;
    bool bold;
};

namespace form1 {

inline constexpr QRect clientArea = fromTwips(2520, 1485, 10470, 8685);
inline constexpr const char* caption
    = QT_TRANSLATE_NOOP("Form1", "Morvane 1 （Simulation with coin toss）");

// Indexed like Button: Command1 first.
inline constexpr std::array<ControlDesign, buttonCount> buttons { {
    { "Command1", "コイン止まる", fromTwips(240, 7800, 855, 495), 12, true },
    { "Command2", QT_TRANSLATE_NOOP("Form1", "Init"), fromTwips(9480, 0, 975, 375), 9, false },
    { "Command3", QT_TRANSLATE_NOOP("Form1", "Exit"), fromTwips(0, 0, 975, 375), 9, false },
    { "Command4", QT_TRANSLATE_NOOP("Form1", "AutoStart"), fromTwips(4680, 7920, 1335, 495), 12,
        true },
    { "Command5", QT_TRANSLATE_NOOP("Form1", "AutoStop"), fromTwips(3000, 7920, 1335, 495), 12,
        true },
    { "Command6", QT_TRANSLATE_NOOP("Form1", "Help"), fromTwips(8520, 0, 975, 375), 9, false },
} };

// Read after a button's caption, for those who cannot see where the button sits or what it
// changes; Command1 is never shown.
inline constexpr std::array<const char*, buttonCount> buttonDescriptions {
    nullptr,
    QT_TRANSLATE_NOOP("Form1", "Clears the table for a new run"),
    QT_TRANSLATE_NOOP("Form1", "Ends the program"),
    QT_TRANSLATE_NOOP("Form1", "Tosses the coin every 750 ms until toss 100 or AutoStop"),
    QT_TRANSLATE_NOOP("Form1", "Pauses the run"),
    QT_TRANSLATE_NOOP("Form1", "Opens the help window"),
};

// The buttons that take the focus, in tab order; the first holds it when the window opens.
inline constexpr std::array tabOrder { Button::Command4, Button::Command3, Button::Command2,
    Button::Command5, Button::Command6 };

// Shown and clickable; Command1 only lends its click action to Timer2.
constexpr bool isShownButton(Button b)
{
    return b != Button::Command1;
}

inline constexpr ControlDesign title { "Label1", QT_TRANSLATE_NOOP("Form1", "Morvane (part 1)"),
    fromTwips(1680, 0, 6135, 375), 15.75, true };
inline constexpr QRect line1 { 0, 360 / twipsPerPixel, 10440 / twipsPerPixel + 1, 1 };
inline constexpr QRect coinRect = fromTwips(6840, 7920, 480, 480);

inline constexpr int blocks = 6;
inline constexpr int columnsPerBlock = 17;
inline constexpr qreal cellPoints = 15;

// Top edges, in twips, of the three rows of block r.
constexpr int numberRowTop(int r)
{
    return 600 + 1200 * r;
}
constexpr int faceRowTop(int r)
{
    return 960 + 1200 * r;
}
constexpr int changeRowTop(int r)
{
    return 1320 + 1200 * r;
}

// The cell of toss k (1 to 100) in the row whose top edge rowTop gives.
constexpr QRect cellRect(int k, int (*rowTop)(int))
{
    const int r = (k - 1) / columnsPerBlock;
    const int c = (k - 1) % columnsPerBlock;
    return fromTwips(2040 + 480 * c, rowTop(r), 495, 375);
}

struct HeaderRow {
    int (*rowTop)(int);
    TallyWords::Row words;
    // Blocks 3 and 5 of the number row carry a trailing space; null where no block does.
    const char* captionWithSpace;
    qreal points;
    std::array<const char*, blocks> names;
};

inline constexpr std::array<HeaderRow, 3> headers { {
    { numberRowTop, TallyWords::Row::Number, QT_TRANSLATE_NOOP("Form1", "Number of times "), 9.75,
        { "Label2", "Label3", "Label6", "Label8", "Label16", "Label19" } },
    { faceRowTop, TallyWords::Row::Face, nullptr, 11.25,
        { "Label4", "Label5", "Label7", "Label9", "Label11", "Label18" } },
    { changeRowTop, TallyWords::Row::Change, nullptr, 9,
        { "Label12", "Label13", "Label14", "Label15", "Label10", "Label17" } },
} };

constexpr QRect headerRect(int r, int (*rowTop)(int))
{
    return fromTwips(240, rowTop(r), 1815, 375);
}

inline const QColor cyan { 0, 255, 255 };
inline const QColor white { 255, 255, 255 };

} // namespace form1
} // namespace morvane
