#include "help/HelpText.h"

#include <QCoreApplication>

namespace morvane {

namespace {

// Each section is one message, so that a translator writes it afresh and lays it out line by
// line for the canvas, which never wraps. The English lines keep their lengths and indents as
// laid out by hand, and a sentence runs on across lines.
// clang-format off
constexpr const char* sections[] = {
    //: Keep the line count, the heading in 【】 and the indents of ideographic spaces; the
    //: canvas never wraps, so every line must fit its width.
    QT_TRANSLATE_NOOP("HelpText",
        "　【Problem】\n"
        "　　　　　　Have you ever been secretary of your class meeting?\n"
        "　　　　　　Imagine that you are the secretary yourself.\n"
        "　　　　　　Suppose that the class meeting has 35 participants and that the membership \n"
        "　　　　　fee is 3,500 yen per guest.\n"
        "　　　　　　Let us also suppose that there are just two kinds of participants: those who need\n"
        "　　　　　change, paying four 1,000-yen bills, and the rest, who pay with three 1,000-yen \n"
        "　　　　　bills plus one coin of 500 yen.\n"
        "　　　　　　The fees are collected one at a time in order of arrival at the venue, and those\n"
        "　　　　　who need change are handed one 500-yen coin back right then and there.\n"
        "　　　　　　Experience from previous class meetings shows that the ratio of those who need\n"
        "　　　　　change to those who do not is very nearly half and half.\n"
        "　　　　　　Then how many 500-yen coins should the secretary prepare in advance for change?"),
    //: Keep the line count, the heading in 【】 and the indents of ideographic spaces; the
    //: canvas never wraps, so every line must fit its width.
    QT_TRANSLATE_NOOP("HelpText",
        "　【Concept of experiment】\n"
        "　　　　　　Since the two kinds of participant are 50/50, for each new person who arrives \n"
        "　　　　  a coin is tossed. Let us agree that heads means that a person who needs no \n"
        "　　　　　change arrives at the venue, and that tails means, in its turn, that a person \n"
        "　　　　　who does need change comes.\n"
        "　　　　　　In other words, heads means that 3,000 yen plus a 500-yen coin are paid in, \n"
        "　　　　　so the number of 500-yen coins on hand grows by one,\n"
        "　　　　　  and tails means that 4,000 yen is paid using four bills, so change is required, \n"
        "　　　　　and then one 500-yen coin is lost."),
    //: Keep the line count, the heading in 【】 and the indents of ideographic spaces; the
    //: canvas never wraps, so every line must fit its width.
    QT_TRANSLATE_NOOP("HelpText",
        "　【Operation method】\n"
        "　　　　　　■A coin-tossing experiment can be performed on a computer.\n"
        "　　　　　　　Click the [AutoStart] button to start the experiment.\n"
        "　　　　　　　Click the [AutoStop] button to stop the experiment.\n"
        "　　　　　　　By clicking the [Init] button , the table is cleared and the experiment can be \n"
        "　　　　　　restarted from the beginning."),
};
// clang-format on

QStringList sectionLines(const char* source)
{
    const QStringList lines = QString::fromUtf8(source).split(QLatin1Char('\n'));
    const QStringList translated
        = QCoreApplication::translate("HelpText", source).split(QLatin1Char('\n'));
    // A translation with lines gained or lost would push every later line out of its place on
    // the canvas, or below its bottom border.
    return translated.size() == lines.size() ? translated : lines;
}

} // namespace

QStringList helpLines()
{
    QStringList lines;
    for (const char* section : sections)
        lines << QString() << sectionLines(section);
    return lines;
}

} // namespace morvane
