#include "HelpText.h"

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
    const char16_t* exact; // the verbatim text, where the line is given word for word
};

// Lines 1, 15 and 25 are empty.
constexpr LineDesign design[] = {
    { 2, 1, 0, 10, false, u"　【Problem】" },
    { 3, 6, 0, 57, false, nullptr },
    { 4, 6, 0, 50, false, nullptr },
    { 5, 6, 0, 81, true, nullptr },
    { 6, 5, 0, 32, false, nullptr },
    { 7, 6, 0, 87, false, nullptr },
    { 8, 5, 0, 85, true, nullptr },
    { 9, 5, 0, 36, false, nullptr },
    { 10, 6, 0, 86, false, nullptr },
    { 11, 5, 0, 75, false, nullptr },
    { 12, 6, 0, 84, false, nullptr },
    { 13, 5, 0, 61, false, nullptr },
    { 14, 6, 0, 85, false, nullptr },
    { 16, 1, 0, 24, false, u"　【Concept of experiment】" },
    { 17, 6, 0, 84, true, nullptr },
    { 18, 4, 2, 81, true, nullptr },
    { 19, 5, 0, 83, true, nullptr },
    { 20, 5, 0, 32, false, nullptr },
    { 21, 6, 0, 82, true, nullptr },
    { 22, 5, 0, 57, false, nullptr },
    { 23, 5, 2, 87, true, nullptr },
    { 24, 5, 0, 39, false, nullptr },
    { 26, 1, 0, 19, false, u"　【Operation method】" },
    { 27, 6, 0, 64, false,
        u"　　　　　　■A coin-tossing experiment can be performed on a computer." },
    { 28, 7, 0, 60, false, u"　　　　　　　Click the [AutoStart] button to start the experiment." },
    { 29, 7, 0, 58, false, u"　　　　　　　Click the [AutoStop] button to stop the experiment." },
    { 30, 7, 0, 86, true,
        u"　　　　　　　By clicking the [Init] button , the table is cleared and the experiment "
        u"can be " },
    { 31, 6, 0, 35, false, u"　　　　　　restarted from the beginning." },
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
    void thirtyOneLinesWithThreeEmpty();
    void line_data();
    void line();
};

// A lost or extra line shifts every later line out of its place on the canvas.
void HelpTextTest::thirtyOneLinesWithThreeEmpty()
{
    const QStringList lines = helpLines();
    QCOMPARE(lines.size(), 31);
    for (int number = 1; number <= 31; ++number) {
        const bool empty = number == 1 || number == 15 || number == 25;
        QVERIFY2(lines.at(number - 1).isEmpty() == empty, qPrintable(QString::number(number)));
    }
}

void HelpTextTest::line_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("ideographicIndent");
    QTest::addColumn<int>("asciiIndent");
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("trailingSpace");
    QTest::addColumn<QString>("exact");
    for (const LineDesign& d : design) {
        const QString exact = d.exact ? QString::fromUtf16(d.exact) : QString();
        QTest::addRow("line %d%s", d.number, d.exact ? " word for word" : "")
            << d.number << d.ideographicIndent << d.asciiIndent << d.length << d.trailingSpace
            << exact;
    }
}

// An indent, length or trailing space out of step breaks the hand-made layout of the canvas.
void HelpTextTest::line()
{
    QFETCH(int, number);
    QFETCH(int, ideographicIndent);
    QFETCH(int, asciiIndent);
    QFETCH(int, length);
    QFETCH(bool, trailingSpace);
    QFETCH(QString, exact);

    const QString text = helpLines().value(number - 1);
    if (!exact.isNull())
        QCOMPARE(text, exact);
    QCOMPARE(leading(text, ideographicSpace, 0), ideographicIndent);
    QCOMPARE(leading(text, QLatin1Char(' '), ideographicIndent), asciiIndent);
    QCOMPARE(text.size(), length);
    QCOMPARE(text.endsWith(QLatin1Char(' ')), trailingSpace);
    QVERIFY(!text.endsWith(QStringLiteral("  ")));
    const QString body = text.mid(ideographicIndent + asciiIndent);
    QVERIFY2(!body.contains(ideographicSpace), "an ideographic space inside the text");
    QVERIFY2(!body.at(0).isSpace(), "the text starts after the indent");
}

QTEST_GUILESS_MAIN(HelpTextTest)
#include "help_text_test.moc"
