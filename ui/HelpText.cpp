/*
 * Builds the help text as a list of ready-made strings, one for each row of the canvas.
 * helpLines() returns the rows top to bottom, and line() makes each row that is not blank by
 * putting its indent in front of its words. No state is kept, so each call builds a new list that
 * the caller owns.
 */
#include "HelpText.h"

namespace morvane {

namespace {

// U+3000 fits in one UTF-16 unit, so each step of indent adds exactly one character to a line's
// length. Offsets into the printed text count these blanks like other characters.
constexpr QChar ideographicSpace { 0x3000 };

// A line opened by `indent` ideographic spaces, the canvas's own way of indenting.
QString line(int indent, const char16_t* text)
{
    // The text has no length passed with it, so it must end in a null character, as a u"" literal
    // does. The result is a copy, blanks first: line(1, u"【Problem】") gives 1 + 9 = 10 characters.
    return QString(indent, ideographicSpace) + QString::fromUtf16(text);
}

} // namespace

// Every line has a fixed length, indent included: the text is laid out by hand to fill the
// canvas line by line, since the canvas never wraps; a sentence runs on across lines.
QStringList helpLines()
{
    // An empty string is a blank row, and it still takes up a full line of height. Headings stand
    // at indent 1, and a paragraph's first line stands deeper than the lines that carry it on, so
    // a new line needs the indent that fits its place.
    return {
        QString(),
        line(1, u"【Problem】"),
        line(6, u"Have you ever been secretary of your class meeting?"),
        line(6, u"Imagine that you are the secretary yourself."),
        line(6, u"Suppose that the class meeting has 35 participants and that the membership "),
        line(5, u"fee is 3,500 yen per guest."),
        line(6,
            u"Let us also suppose that there are just two kinds of participants: those who need"),
        line(
            5, u"change, paying four 1,000-yen bills, and the rest, who pay with three 1,000-yen "),
        line(5, u"bills plus one coin of 500 yen."),
        line(
            6, u"The fees are collected one at a time in order of arrival at the venue, and those"),
        line(5, u"who need change are handed one 500-yen coin back right then and there."),
        line(6, u"Experience from previous class meetings shows that the ratio of those who need"),
        line(5, u"change to those who do not is very nearly half and half."),
        line(6, u"Then how many 500-yen coins should the secretary prepare in advance for change?"),
        QString(),
        line(1, u"【Concept of experiment】"),
        line(6, u"Since the two kinds of participant are 50/50, for each new person who arrives "),
        line(4, u"  a coin is tossed. Let us agree that heads means that a person who needs no "),
        line(5, u"change arrives at the venue, and that tails means, in its turn, that a person "),
        line(5, u"who does need change comes."),
        line(6, u"In other words, heads means that 3,000 yen plus a 500-yen coin are paid in, "),
        line(5, u"so the number of 500-yen coins on hand grows by one,"),
        line(5,
            u"  and tails means that 4,000 yen is paid using four bills, so change is required, "),
        line(5, u"and then one 500-yen coin is lost."),
        QString(),
        line(1, u"【Operation method】"),
        line(6, u"■A coin-tossing experiment can be performed on a computer."),
        line(7, u"Click the [AutoStart] button to start the experiment."),
        line(7, u"Click the [AutoStop] button to stop the experiment."),
        line(7, u"By clicking the [Init] button , the table is cleared and the experiment can be "),
        line(6, u"restarted from the beginning."),
    };
}

} // namespace morvane
