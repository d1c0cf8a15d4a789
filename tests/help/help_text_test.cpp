/*
 * Compares the help text with a hand-kept table of its wording and layout. Qt Test runs the data
 * slot first, which turns each table entry into a named row, then calls the line check once per
 * row. The expected string is rebuilt from the indents and the words, while length and trailing
 * space stay separate figures, so a slip in the table fails as well as one in the text. The total
 * is tested on its own, since the rows look up only the lines they name and would miss an extra
 * one at the end.
 */
#include "help/HelpText.h"

#include <QTest>

using namespace morvane;

namespace {

constexpr QChar ideographicSpace { 0x3000 };

struct LineDesign {
    int number; // 1-based, as printed
    int ideographicIndent;
    int asciiIndent; // ASCII spaces after the ideographic ones
    int length; // characters, indent included
    bool trailingSpace;
    const char16_t* text; // word for word after the indent, a trailing space included
};

// Every line, the three empty ones too: each is printed on its own line of the canvas.
constexpr LineDesign design[] = {
    { 1, 0, 0, 0, false, u"" },
    { 2, 1, 0, 10, false, u"【Problem】" },
    { 3, 6, 0, 57, false, u"Have you ever been secretary of your class meeting?" },
    { 4, 6, 0, 50, false, u"Imagine that you are the secretary yourself." },
    { 5, 6, 0, 81, true,
        u"Suppose that the class meeting has 35 participants and that the membership " },
    { 6, 5, 0, 32, false, u"fee is 3,500 yen per guest." },
    { 7, 6, 0, 87, false,
        u"Let us also suppose that there are just two kinds of participants: those who need" },
    { 8, 5, 0, 85, true,
        u"change, paying four 1,000-yen bills, and the rest, who pay with three 1,000-yen " },
    { 9, 5, 0, 36, false, u"bills plus one coin of 500 yen." },
    { 10, 6, 0, 86, false,
        u"The fees are collected one at a time in order of arrival at the venue, and those" },
    { 11, 5, 0, 75, false,
        u"who need change are handed one 500-yen coin back right then and there." },
    { 12, 6, 0, 84, false,
        u"Experience from previous class meetings shows that the ratio of those who need" },
    { 13, 5, 0, 61, false, u"change to those who do not is very nearly half and half." },
    { 14, 6, 0, 85, false,
        u"Then how many 500-yen coins should the secretary prepare in advance for change?" },
    { 15, 0, 0, 0, false, u"" },
    { 16, 1, 0, 24, false, u"【Concept of experiment】" },
    { 17, 6, 0, 84, true,
        u"Since the two kinds of participant are 50/50, for each new person who arrives " },
    { 18, 4, 2, 81, true,
        u"a coin is tossed. Let us agree that heads means that a person who needs no " },
    { 19, 5, 0, 83, true,
        u"change arrives at the venue, and that tails means, in its turn, that a person " },
    { 20, 5, 0, 32, false, u"who does need change comes." },
    { 21, 6, 0, 82, true,
        u"In other words, heads means that 3,000 yen plus a 500-yen coin are paid in, " },
    { 22, 5, 0, 57, false, u"so the number of 500-yen coins on hand grows by one," },
    { 23, 5, 2, 87, true,
        u"and tails means that 4,000 yen is paid using four bills, so change is required, " },
    { 24, 5, 0, 39, false, u"and then one 500-yen coin is lost." },
    { 25, 0, 0, 0, false, u"" },
    { 26, 1, 0, 19, false, u"【Operation method】" },
    { 27, 6, 0, 64, false, u"■A coin-tossing experiment can be performed on a computer." },
    { 28, 7, 0, 60, false, u"Click the [AutoStart] button to start the experiment." },
    { 29, 7, 0, 58, false, u"Click the [AutoStop] button to stop the experiment." },
    { 30, 7, 0, 86, true,
        u"By clicking the [Init] button , the table is cleared and the experiment can be " },
    { 31, 6, 0, 35, false, u"restarted from the beginning." },
};

int leading(const QString& text, QChar c, int from)
{
    int n = from;
    while (n < text.size() && text.at(n) == c)
        ++n;
    return n - from;
}

} // namespace

class HelpTextTest : public QObject {
    Q_OBJECT
private slots:
    void thirtyOneLines();
    void line_data();
    void line();
};

// A lost or extra line shifts every later line out of its place on the canvas.
void HelpTextTest::thirtyOneLines()
{
    QCOMPARE(helpLines().size(), 31);
}

void HelpTextTest::line_data()
{
    // Names and types here must match the QFETCH calls in line(), and the order must match the
    // values streamed into each row below.
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("ideographicIndent");
    QTest::addColumn<int>("asciiIndent");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("trailingSpace");
    QTest::addColumn<QString>("exact");
    for (const LineDesign& d : design) {
        const QString exact = QString(d.ideographicIndent, ideographicSpace)
            + QString(d.asciiIndent, QLatin1Char(' ')) + QString::fromUtf16(d.text);
        QTest::addRow("line %d", d.number) << d.number << d.ideographicIndent << d.asciiIndent
                                           << d.length << d.trailingSpace << exact;
    }
}

// The words are the lesson; the indents, lengths and trailing spaces are the hand-made layout
// of a canvas that never wraps.
void HelpTextTest::line()
{
    QFETCH(int, number);
    QFETCH(int, ideographicIndent);
    QFETCH(int, asciiIndent);
    QFETCH(int, length);
    QFETCH(bool, trailingSpace);
    QFETCH(QString, exact);

    // value() gives an empty string past the end of the list, so a missing line fails the
    // comparison instead of stopping the program.
    const QString text = helpLines().value(number - 1);
    QCOMPARE(text, exact);
    // A failed QCOMPARE leaves the function, so from here on text equals exact and the checks test
    // the table's own figures.
    QCOMPARE(text.size(), length);
    // An empty line has no first character for the last check to read.
    if (text.isEmpty())
        return;
    QCOMPARE(leading(text, ideographicSpace, 0), ideographicIndent);
    QCOMPARE(leading(text, QLatin1Char(' '), ideographicIndent), asciiIndent);
    QCOMPARE(text.endsWith(QLatin1Char(' ')), trailingSpace);
    // At most one trailing space is allowed, which the endsWith check above can't tell from two.
    QVERIFY(!text.endsWith(QStringLiteral("  ")));
    const QString body = text.mid(ideographicIndent + asciiIndent);
    QVERIFY2(!body.contains(ideographicSpace), "an ideographic space inside the text");
    // Catches an indent typed into the words instead of being counted in its column.
    QVERIFY2(!body.at(0).isSpace(), "the text starts after the indent");
}

// Only strings are compared, so no GUI application is needed.
QTEST_GUILESS_MAIN(HelpTextTest)
#include "help_text_test.moc"
