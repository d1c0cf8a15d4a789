/*
 * Checks that the program's windows, menu, help text and accessibility names appear in the
 * language the run expects, Japanese or the designed English. initTestCase() installs the
 * translations and then opens both windows, and the tests that follow read those same windows
 * through find(), the table's cells and the inherited fixture. Rows carry the English source text.
 * An English run must match it to the character, while a Japanese run is checked mostly for
 * leftover Latin words, for fit and for chosen phrases. The two translators defined here are
 * installed for a moment over the program's own to see how the help text reacts. The order of the
 * tests matters, because the last one drives the program through its Exit box.
 */
#include "ShownForm1.h"
#include "Translation.h"
#include "WidgetTestMain.h"
#include "common/CopyNotice.h"
#include "common/Fonts.h"
#include "help/Form2.h"
#include "help/HelpCanvas.h"
#include "help/HelpText.h"
#include "menu/Commands.h"

#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>
#include <QXmlStreamReader>
#include <memory>

using namespace morvane;

namespace {

// Which language the run under test must show, set by CTest beside LANG: the program's own
// reading of the locale is what is being checked, so the test does not ask it.
bool expectJapanese()
{
    // An unset variable compares unequal, so a run started without it expects English.
    return qEnvironmentVariable("MORVANE_EXPECT_LANGUAGE") == QLatin1String("ja");
}

// Condensing a Japanese line further than this would crowd the kana.
constexpr qreal japaneseLegibleScale = 0.9;

// Help headings begin with this full-width blank, which an ordinary space would not match.
constexpr QChar ideographicSpace { 0x3000 };

// Answers every help section with its own source, so that a run can read the designed English
// lines beside the ones it shows.
class SourceTranslator : public QTranslator {
public:
    // A null string tells Qt to ask the next translator, so contexts other than HelpText keep
    // their usual answers. An empty but non-null string would count as a translation.
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
        int /*n*/) const override
    {
        // The source is decoded as UTF-8 because the help lines hold full-width blanks and
        // brackets.
        return qstrcmp(context, "HelpText") == 0 ? QString::fromUtf8(sourceText) : QString();
    }
    // A QTranslator with no file loaded calls itself empty, and installTranslator() would then
    // report failure. This one answers from code, so it has to say otherwise.
    bool isEmpty() const override { return false; }
};

// Qt asks the translator installed last first, so for this one call the English source hides the
// Japanese. The translator is local and is removed before the return, which leaves the run's own
// language in force for the caller.
QStringList designedHelpLines()
{
    SourceTranslator source;
    QCoreApplication::installTranslator(&source);
    const QStringList lines = morvane::helpLines();
    QCoreApplication::removeTranslator(&source);
    return lines;
}

// Two letters in a row make a word, so a lone letter such as the R of "(&R)" passes while "Exit"
// or "CSV" does not.
bool hasLatinWord(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    return text.contains(word);
}

// Selects what texts() reads: the window title, the visible text, or one of the two strings handed
// to assistive technology.
enum class Shown { Caption, Text, SpokenName, SpokenDescription };

// Answers every HelpText message with two lines, as a careless translation might.
class TwoLineTranslator : public QTranslator {
public:
    // The base class has nothing loaded and returns null for other contexts, so only the help text
    // is disturbed. The line break in the answer is what makes the line count differ from that of
    // longer or shorter sections.
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
        int n) const override
    {
        if (qstrcmp(context, "HelpText") == 0)
            return QStringLiteral("　【X】\n　　　　　　x");
        return QTranslator::translate(context, sourceText, disambiguation, n);
    }
    bool isEmpty() const override { return false; }
};

} // namespace

// Needed for a Shown value to be stored in a test table column and fetched again with QFETCH.
Q_DECLARE_METATYPE(Shown)

class I18nTextsTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order they are declared here, so moving a line changes the
    // order of the run. A slot ending in _data fills the table for the slot it is named after.
    void initTestCase();
    void cleanupTestCase();
    void texts_data();
    void texts();
    void everyMessageTranslated();
    void helpLinesFollowTheLocale();
    void japaneseKeyPhrases_data();
    void japaneseKeyPhrases();
    void japaneseHelpLinesFitTheCanvas_data();
    void japaneseHelpLinesFitTheCanvas();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
    void runsButtonSpeaksTheLanguage();
    void qtsOwnTextsFollowTheProgram();
    void helpTranslationWithOtherLineCountKeepsTheLayout();
    void everyCharacterDrawnIsInTheDesignFace();
    void commandTexts_data();
    void commandTexts();
    void exitBox(); // last: it closes the windows the others read

private:
    // Returns null when the window has no such child, so callers verify the result before using
    // it.
    QWidget* find(const QString& window, const QString& object) const;

    // Reset by exitBox() and again by cleanupTestCase(); the second reset finds it empty and does
    // nothing.
    std::unique_ptr<Form2> form2_;
    // What installTranslations() returned, kept for qtsOwnTextsFollowTheProgram().
    bool installed_ = false;
};

void I18nTextsTest::initTestCase()
{
    // The translations go in before either window is built, so that texts looked up during
    // construction already come out in the language of the run.
    installed_ = installTranslations(*qApp);
    openForm1();
    // A toss written into column 1, so that its cells are read with their captions.
    form_->setLabmeCaption(1, "表");
    // Column 2 gets the opposite face and a negative balance, which the "back" and "-1" rows of
    // texts_data() rely on. Column 7 is left untouched for the rows that expect empty cells.
    form_->setTmCaption(1, "1");
    form_->setLabmeCaption(2, "裏");
    form_->setTmCaption(2, "-1");
    form2_ = std::make_unique<Form2>();
    form2_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form2_.get()));
}

void I18nTextsTest::cleanupTestCase()
{
    form2_.reset();
    closeForm1();
}

// An empty object name means the window itself, as the caption rows use it. Any window name other
// than "Form2" leads to Form1. The table's cells are looked up separately through table()->cell().
QWidget* I18nTextsTest::find(const QString& window, const QString& object) const
{
    QWidget* top = window == QLatin1String("Form2") ? static_cast<QWidget*>(form2_.get())
                                                    : static_cast<QWidget*>(form_.get());
    return object.isEmpty() ? top : top->findChild<QWidget*>(object);
}

void I18nTextsTest::texts_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("english");
    // The object names are plain Latin-1, but the English column holds full-width brackets and
    // Japanese faces and has to be decoded as UTF-8.
    auto row = [](const char* what, Shown shown, const char* window, const char* object,
                   const char* english) {
        // The row name goes through "%s" because addRow() treats its first argument as a format
        // string.
        QTest::addRow("%s", what) << shown << QString::fromLatin1(window)
                                  << QString::fromLatin1(object) << QString::fromUtf8(english);
    };
    const auto caption = Shown::Caption;
    const auto text = Shown::Text;
    const auto name = Shown::SpokenName;
    const auto description = Shown::SpokenDescription;

    row("main window caption", caption, "Form1", "", "Morvane 1 （Simulation with coin toss）");
    row("title strip", text, "Form1", "Label1", "Morvane (part 1)");
    // The three arrays run in parallel: index r picks the number, face and change header of the
    // same block. The label numbers follow no order, so an entry must not be moved in one array
    // alone.
    static const char* const numberRow[] { "Label2", "Label3", "Label6", "Label8", "Label16",
        "Label19" };
    static const char* const faceRow[] { "Label4", "Label5", "Label7", "Label9", "Label11",
        "Label18" };
    static const char* const changeRow[] { "Label12", "Label13", "Label14", "Label15", "Label10",
        "Label17" };
    for (int r = 0; r < 6; ++r) {
        // The designed text of these two blocks ends in a space. With r = 3 the row expects Label8
        // to read "Number of times " and with r = 5 the same of Label19; the comparison is exact,
        // so the space counts.
        const bool space = r == 3 || r == 5;
        QTest::addRow("number header, block %d", r)
            << text << QStringLiteral("Form1") << QString::fromLatin1(numberRow[r])
            << (space ? QStringLiteral("Number of times ") : QStringLiteral("Number of times"));
        QTest::addRow("face header, block %d", r)
            << text << QStringLiteral("Form1") << QString::fromLatin1(faceRow[r])
            << QStringLiteral("Front or Back");
        QTest::addRow("change header, block %d", r)
            << text << QStringLiteral("Form1") << QString::fromLatin1(changeRow[r])
            << QStringLiteral("Number of change");
    }
    row("Exit button", text, "Form1", "Command3", "Exit");
    row("Help button", text, "Form1", "Command6", "Help");
    row("Init button", text, "Form1", "Command2", "Init");
    row("AutoStop button", text, "Form1", "Command5", "AutoStop");
    row("AutoStart button", text, "Form1", "Command4", "AutoStart");
    row("hidden toss button keeps its caption", text, "Form1", "Command1", "コイン止まる");
    row("runs button", text, "Form1", "runsButton", "Runs and chart");
    row("help window caption", caption, "Form2", "",
        "Morvane 1＿Help（Problem and Opperation method）");
    row("Close button", text, "Form2", "Command1", "Close");

    row("Exit button is read", name, "Form1", "Command3", "Exit");
    row("Exit button's description", description, "Form1", "Command3", "Ends the program");
    row("Init button's description", description, "Form1", "Command2",
        "Clears the table for a new run");
    row("AutoStart button is read", name, "Form1", "Command4", "AutoStart");
    row("AutoStart button's description", description, "Form1", "Command4",
        "Tosses the coin every 750 ms until toss 100 or AutoStop");
    row("AutoStop button's description", description, "Form1", "Command5", "Pauses the run");
    row("Help button's description", description, "Form1", "Command6", "Opens the help window");
    row("runs button is read", name, "Form1", "runsButton", "Runs and chart");
    row("runs button's description", description, "Form1", "runsButton",
        "Opens the chart and the histogram of the runs");
    row("title strip is read", name, "Form1", "Label1", "Morvane (part 1)");
    row("face header is read", name, "Form1", "Label4", "Front or Back");
    row("front coin", name, "Form1", "coin(1)", "coin: front (表)");
    row("back coin", name, "Form1", "coin(2)", "coin: back (裏)");
    row("number cell", name, "Form1", "Lab(7)", "toss 7");
    // Column 7 stands for the cells without a toss, whose spoken name must say "empty" rather than
    // end after the number.
    row("empty face cell", name, "Form1", "Labme(7)", "toss 7: empty");
    row("empty balance cell", name, "Form1", "tm(7)", "toss 7 balance: empty");
    row("front face cell", name, "Form1", "Labme(1)", "toss 1: 表");
    row("front face cell's word", description, "Form1", "Labme(1)", "front");
    row("back face cell's word", description, "Form1", "Labme(2)", "back");
    row("negative balance cell", name, "Form1", "tm(2)", "toss 2 balance: -1");
    row("Close button is read", name, "Form2", "Command1", "Close");
    row("Close button's description", description, "Form2", "Command1", "Closes the help window");
    row("help canvas", name, "Form2", "Picture1", "Help text");
    row("help canvas's description", description, "Form2", "Picture1",
        "The problem, the concept of the experiment and the operation method");
}

// Under any locale but Japanese the designed English must come out to the character; under
// Japanese nothing a user sees or hears may stay in English (the program's name aside).
void I18nTextsTest::texts()
{
    QFETCH(Shown, shown);
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(QString, english);
    // The name is tried as a table cell first. Cells exist only in Form1, and a name that is no
    // cell, such as "Command3", gives null and is then searched for among the widgets.
    const TallyCell* cell = window == QLatin1String("Form1") ? table()->cell(object) : nullptr;
    // For a cell the table stands in as the widget, so that the check below passes; its text and
    // spoken strings are still taken from the cell.
    QWidget* widget = cell ? table() : find(window, object);
    QVERIFY2(widget, qPrintable(object));
    QString actual;
    switch (shown) {
    case Shown::Caption:
        actual = widget->windowTitle();
        break;
    case Shown::Text:
        // Reading the property instead of casting lets labels and buttons share one path.
        actual = cell ? cell->text : widget->property("text").toString();
        break;
    case Shown::SpokenName:
    case Shown::SpokenDescription: {
        // A cell has its accessible object looked up by name through the fixture, a widget has
        // Qt's own interface for it.
        QAccessibleInterface* spoken
            = cell ? accessible(object) : QAccessible::queryAccessibleInterface(widget);
        QVERIFY(spoken);
        actual = spoken->text(
            shown == Shown::SpokenName ? QAccessible::Name : QAccessible::Description);
        break;
    }
    }
    if (!expectJapanese()) {
        QCOMPARE(actual, english);
        return;
    }
    // The hidden toss button's caption is Japanese by design.
    if (hasLatinWord(english))
        QVERIFY2(actual != english, qPrintable(actual));
    // The program's name would itself count as a Latin word, so it is cut out before the search.
    QString withoutName = actual;
    withoutName.remove(QStringLiteral("Morvane"));
    QVERIFY2(!hasLatinWord(withoutName), qPrintable(actual));
}

// A message left untranslated or marked unfinished shows English in the middle of Japanese.
void I18nTextsTest::everyMessageTranslated()
{
    // Reads the translation source rather than the running program, so the result is the same
    // under every locale.
    QFile file(QStringLiteral(MORVANE_JA_TS));
    QVERIFY2(file.open(QIODevice::ReadOnly), MORVANE_JA_TS);
    QXmlStreamReader ts(&file);
    int messages = 0;
    QString source;
    while (!ts.atEnd()) {
        if (ts.readNext() != QXmlStreamReader::StartElement)
            continue;
        // A message's source comes before its translation, so the last one read names the message
        // when a check fails.
        if (ts.name() == QLatin1String("source")) {
            source = ts.readElementText();
        } else if (ts.name() == QLatin1String("translation")) {
            // The attributes have to be read first: readElementText() moves the reader on to the
            // end of the element, where they are gone. Any type at all fails the check, so entries
            // marked as obsolete are refused along with unfinished ones.
            const QString type = ts.attributes().value(QLatin1String("type")).toString();
            // A count's translation holds its plural forms, Japanese's one, as elements.
            const QString text = ts.readElementText(QXmlStreamReader::IncludeChildElements);
            ++messages;
            QVERIFY2(type.isEmpty(), qPrintable(type + QStringLiteral(": ") + source));
            QVERIFY2(!text.isEmpty(), qPrintable(source));
        }
    }
    // atEnd() is also true after a parse error, so without this check a broken file would end the
    // loop early and pass.
    QVERIFY2(!ts.hasError(), qPrintable(ts.errorString()));
    // Guards against a file with no messages, for which the loop would check nothing.
    QVERIFY(messages > 0);
}

// The designed English under every other locale; under Japanese every line translated, the
// empty ones empty and the headings in their brackets where the English has them.
void I18nTextsTest::helpLinesFollowTheLocale()
{
    const QStringList designed = designedHelpLines();
    const QStringList shown = morvane::helpLines();
    // Both sizes are settled before the loop, which uses one index for both lists.
    QCOMPARE(shown.size(), 31);
    QCOMPARE(designed.size(), 31);
    if (!expectJapanese()) {
        QCOMPARE(shown, designed);
        return;
    }
    for (int i = 0; i < shown.size(); ++i) {
        const QString& line = shown.at(i);
        const QString where = QStringLiteral("line %1: %2").arg(i + 1).arg(line);
        // Compared both ways: a line that is empty in only one of the languages fails, which also
        // catches lines shifted against the English.
        QCOMPARE(line.isEmpty(), designed.at(i).isEmpty());
        QVERIFY2(!hasLatinWord(line), qPrintable(where));
        const bool heading = designed.at(i).startsWith(QString(ideographicSpace) + u'【');
        QCOMPARE(
            line.startsWith(QString(ideographicSpace) + u'【') && line.endsWith(u'】'), heading);
    }
}

void I18nTextsTest::japaneseKeyPhrases_data()
{
    // Line numbers count from 1, so row 5 reads index 4 of the help lines.
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("phrase");
    // The figures of the problem and the meaning of each face, where a pupil reads them.
    const std::pair<int, const char16_t*> phrases[] {
        { 5, u"35人" },
        { 6, u"3,500円" },
        { 7, u"1,000円札4枚" },
        { 8, u"1,000円札3枚と500円玉1枚" },
        { 11, u"500円玉を1枚返します" },
        { 13, u"半々" },
        { 14, u"500円玉を何枚" },
        { 17, u"半々" },
        { 18, u"表が出たら" },
        { 19, u"裏が出たら" },
        { 21, u"3,000円と500円玉1枚" },
        { 22, u"1枚増えます" },
        { 23, u"4,000円" },
        { 24, u"1枚減ります" },
    };
    for (const auto& [number, phrase] : phrases)
        QTest::addRow("line %d", number) << number << QString::fromUtf16(phrase);
    // The buttons named as their captions read, in full-width brackets.
    QTest::addRow("line 28 names AutoStart") << 28 << QStringLiteral("Command4");
    // The phrase here is an object name, which the test replaces with that button's caption in
    // brackets. A changed caption then fails until the help text follows it.
    QTest::addRow("line 29 names AutoStop") << 29 << QStringLiteral("Command5");
    QTest::addRow("line 30 names Init") << 30 << QStringLiteral("Command2");
}

void I18nTextsTest::japaneseKeyPhrases()
{
    if (!expectJapanese())
        QSKIP("the English lines are the help text test's");
    QFETCH(int, number);
    QFETCH(QString, phrase);
    // None of the literal phrases starts with "Command", so the prefix is enough to tell the two
    // kinds of row apart.
    if (phrase.startsWith(QLatin1String("Command"))) {
        auto* button = form_->findChild<QPushButton*>(phrase);
        QVERIFY(button);
        phrase = u'［' + button->text() + u'］';
    }
    const QString line = morvane::helpLines().at(number - 1);
    QVERIFY2(line.contains(phrase), qPrintable(line + QStringLiteral(" lacks ") + phrase));
}

void I18nTextsTest::japaneseHelpLinesFitTheCanvas_data()
{
    QTest::addColumn<int>("number");
    for (int number = 1; number <= 31; ++number)
        QTest::addRow("line %d", number) << number;
}

// The canvas never wraps: a Japanese line condensed hard to fit would be laid out badly.
void I18nTextsTest::japaneseHelpLinesFitTheCanvas()
{
    if (!expectJapanese())
        QSKIP("the English lines' fit is the help window test's");
    QFETCH(int, number);
    auto* canvas = form2_->findChild<HelpCanvas*>(QStringLiteral("Picture1"));
    QVERIFY(canvas);
    // Checked first because the widths measured below mean nothing at another font size: 11.25 ×
    // 96 / 72 gives 15.
    QCOMPARE(QFontInfo(canvas->font()).pixelSize(), 15); // 11.25 pt at 96 dpi
    QCOMPARE(canvas->lines().size(), 31);
    const QString line = canvas->lines().at(number - 1);
    const qreal scale = canvas->horizontalScale(line);
    const QFontMetricsF metrics(canvas->font());
    // The indent takes its share of the width before the text does. It is therefore left out of
    // the measured text too, as trimmed() also strips full-width blanks.
    const qreal room = canvas->contentsRect().width() - canvas->indentWidth(line);
    const QString figures = QStringLiteral("%1: %2 px of text into %3 px, scale %4")
                                .arg(QFontInfo(canvas->font()).family())
                                .arg(metrics.horizontalAdvance(line.trimmed()), 0, 'f', 1)
                                .arg(room, 0, 'f', 1)
                                .arg(scale, 0, 'f', 3);
    qInfo().noquote() << "line" << number << figures;
    // The verdict rests on the scale the canvas itself reports; the widths above only explain a
    // failure.
    QVERIFY2(scale >= japaneseLegibleScale, qPrintable(figures));
    // Every Japanese line fits as it is, so the text's common condensing leaves it alone.
    QCOMPARE(canvas->condensing(), 1.0);
}

void I18nTextsTest::captionsFitTheirControls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    // One header stands for each kind, plus Label8 for the number headers whose English ends in a
    // space and so is wider.
    for (const char* name : { "Label1", "Label2", "Label8", "Label4", "Label12", "Command2",
             "Command3", "Command4", "Command5", "Command6", "runsButton" })
        QTest::addRow("%s", name) << QStringLiteral("Form1") << QString::fromLatin1(name);
    QTest::addRow("Close") << QStringLiteral("Form2") << QStringLiteral("Command1");
}

// A caption wider than its cell or button is cut off or squeezed out of shape.
void I18nTextsTest::captionsFitTheirControls()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    const TallyCell* cell = window == QLatin1String("Form1") ? table()->cell(object) : nullptr;
    QWidget* widget = find(window, object);
    QVERIFY(widget || cell);
    const QString text = cell ? cell->text : widget->property("text").toString();
    const QFont font = cell ? cell->font : widget->font();
    // Buttons keep a few pixels of bevel and padding on either side.
    const int padding = qobject_cast<QPushButton*>(widget) ? 8 : 0;
    // A cell's frame takes its line width on both sides: a 60 px cell with a 1 px line leaves 58
    // px for the text.
    const int room = cell ? cell->rect.width() - 2 * cell->lineWidth
                          : widget->contentsRect().width() - padding;
    // The font carries its own stretch, so a condensed caption is measured as condensed.
    const int width = QFontMetrics(font).horizontalAdvance(text);
    const QString figures
        = QStringLiteral("%1 px into %2 px at stretch %3").arg(width).arg(room).arg(font.stretch());
    QVERIFY2(width <= room, qPrintable(figures));
    // A stretch of 0 means none was set and 100 is the natural width. The limit of 90 is the
    // percentage form of japaneseLegibleScale.
    if (expectJapanese())
        QVERIFY2(font.stretch() == 0 || font.stretch() >= 90, qPrintable(figures));
}

// The words on the runs button, to the character, read as they are shown.
void I18nTextsTest::runsButtonSpeaksTheLanguage()
{
    // texts() accepts any Japanese without Latin words; here the exact wording is required in both
    // languages, for the caption as well as for what is spoken.
    QWidget* runs = find(QStringLiteral("Form1"), QStringLiteral("runsButton"));
    QVERIFY(runs);
    const QString shown
        = expectJapanese() ? QStringLiteral("記録とグラフ") : QStringLiteral("Runs and chart");
    QCOMPARE(runs->property("text").toString(), shown);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(runs);
    QCOMPARE(spoken->text(QAccessible::Name), shown);
    QCOMPARE(spoken->text(QAccessible::Description),
        expectJapanese() ? QStringLiteral("実験のグラフとヒストグラムを開きます")
                         : QStringLiteral("Opens the chart and the histogram of the runs"));
}

// The Exit box's button is Qt's; a Japanese program with Qt's English beside it, or a German
// Qt beside the English program, would mix two languages in one box.
void I18nTextsTest::qtsOwnTextsFollowTheProgram()
{
    // Translations must be installed in a Japanese run and in no other.
    QCOMPARE(installed_, expectJapanese());
    // Looks up a button text in Qt's own context. With no translation installed for it,
    // translate() returns the source, "Cancel".
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
        expectJapanese() ? QStringLiteral("キャンセル") : QStringLiteral("Cancel"));
}

// A translation that gains or loses lines must not shift the later sections out of place.
void I18nTextsTest::helpTranslationWithOtherLineCountKeepsTheLayout()
{
    // Kept to show at the end that the disturbance leaves no trace.
    const QStringList before = morvane::helpLines();
    TwoLineTranslator careless;
    QCoreApplication::installTranslator(&careless);
    const QStringList lines = morvane::helpLines();
    // Removed before the checks, because the last comparison needs the run's own translators back.
    QCoreApplication::removeTranslator(&careless);
    QCOMPARE(lines.size(), 31);
    // The headings are expected in English even in a Japanese run: the careless translator is
    // asked first and hides the Japanese, and a section whose answer has the wrong number of lines
    // falls back to its source. Each heading keeps its index, as does the last line.
    QCOMPARE(lines.at(1), QStringLiteral("　【Problem】"));
    QCOMPARE(lines.at(15), QStringLiteral("　【Concept of experiment】"));
    QCOMPARE(lines.at(25), QStringLiteral("　【Operation method】"));
    QCOMPARE(lines.at(30), QStringLiteral("　　　　　　restarted from the beginning."));
    QCOMPARE(morvane::helpLines(), before);
}

// Exit's box in the program's language, its one button Qt's own in the same language.
void I18nTextsTest::commandTexts_data()
{
    QTest::addColumn<QString>("where"); // "menu" and an entry's object name, or "notice"
    QTest::addColumn<QString>("what"); // text, tip; main, help
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("japanese");
    const auto row
        = [](const char* where, const char* what, const char* english, const char16_t* japanese) {
              QTest::addRow("%s %s", where, what)
                  << QString::fromLatin1(where) << QString::fromLatin1(what)
                  << QString::fromUtf8(english) << QString::fromUtf16(japanese);
          };
    // The & marks the access key. Japanese captions add it as a Latin letter in brackets, and it
    // is the same letter as in the English.
    row("runsWindow", "text", "&Runs window", u"実験の記録(&R)");
    row("runsWindow", "tip", "Opens the chart and the histogram of the runs",
        u"実験のグラフとヒストグラムを開きます");
    row("copyRun", "text", "&Copy the run", u"実験をコピー(&C)");
    row("copyRun", "tip", "Copies the table's tosses for a spreadsheet",
        u"記録表の結果を表計算ソフト用にコピーします");
    row("saveRuns", "text", "&Save the runs...", u"実験を保存(&S)...");
    row("saveRuns", "tip", "Saves the kept runs and the current one as a CSV file",
        u"これまでの実験と今の実験をCSVファイルに保存します");
    row("printRuns", "text", "&Print...", u"印刷(&P)...");
    row("printRuns", "tip", "Prints the chart, the histogram and the coins to bring on one page",
        u"グラフ、ヒストグラム、用意するおつりの枚数を1ページに印刷します");
    row("fullScreen", "text", "&Full screen", u"全画面表示(&F)");
    row("fullScreen", "tip", "Shows the window on the whole screen, or as before",
        u"ウィンドウを画面いっぱいに表示するか、元に戻します");
    row("sound", "text", "S&ound", u"音(&O)");
    row("sound", "tip", "Plays the chimes, or keeps the room quiet",
        u"チャイムを鳴らすか、鳴らさないようにします");
    // The count is 0 although two columns show faces, because initTestCase() only wrote captions
    // and tossed no coin.
    row("notice", "main", "Copied 0 tosses", u"0回分をコピーしました");
    row("notice", "help", "Copied the help text", u"説明をコピーしました");
}

// The menu as the user opens it, each entry's caption and the tip shown for it, and the notices a
// copy shows over each window.
void I18nTextsTest::commandTexts()
{
    QFETCH(QString, where);
    QFETCH(QString, what);
    QFETCH(QString, english);
    QFETCH(QString, japanese);
    const QString expected = expectJapanese() ? japanese : english;
    if (where == QLatin1String("notice")) {
        QWidget* window = what == QLatin1String("help") ? static_cast<QWidget*>(form2_.get())
                                                        : static_cast<QWidget*>(form_.get());
        // The shortcut goes to the active window, so each window has to be brought forward before
        // its copy is tried.
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QTest::keySequence(window, QKeySequence::Copy);
        // The notice is awaited rather than expected at once, and it is searched for below its own
        // window, so one window's notice is not taken for the other's.
        QTRY_VERIFY(window->findChild<CopyNotice*>());
        QTRY_COMPARE(window->findChild<CopyNotice*>()->text(), expected);
        return;
    }
    commands_->popupMenu(form_->mapToGlobal(QPoint(50, 50)));
    QTRY_VERIFY(commands_->menu() && commands_->menu()->isVisible());
    QAction* entry = nullptr;
    // The entry is found by object name, as its caption depends on the language. It stays null if
    // no action matches, and the check below then names the missing entry.
    for (QAction* action : commands_->menu()->actions())
        entry = action->objectName() == where ? action : entry;
    QVERIFY2(entry, qPrintable(where));
    // Read while the menu is still open; it is closed before the comparison, so that a failure
    // does not leave it on screen for the next row.
    const QString shown = what == QLatin1String("text") ? entry->text() : entry->toolTip();
    commands_->menu()->close();
    QCOMPARE(shown, expected);
    // The status tip must repeat the tool tip in the same language.
    if (what == QLatin1String("tip"))
        QCOMPARE(entry->statusTip(), expected);
}

void I18nTextsTest::exitBox()
{
    form2_.reset();
    openForm1();
    QPushButton* exitButton = button("Command3");
    QString text, title, ok;
    int buttons = 0;
    QTimer poll;
    poll.setInterval(5);
    // The box is modal, so the click that opens it does not return until it is dismissed. A timer
    // running inside the box's own event loop therefore has to read it and press OK. The lambda
    // holds references to locals, which live until exec() has returned.
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Stopped before the click, so that no later tick meets the box a second time.
        poll.stop();
        // Everything is copied out before OK is clicked, as the box may be gone afterwards.
        text = box->text();
        title = box->windowTitle();
        buttons = int(box->buttons().size());
        ok = box->button(QMessageBox::Ok)->text();
        box->button(QMessageBox::Ok)->click();
    });
    // Deferred until exec() is running, so that the exit has an event loop to end. The poll starts
    // before the click because the click blocks.
    QTimer::singleShot(0, exitButton, [&] {
        poll.start();
        exitButton->click();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
    // If the box never comes or the program does not quit, the loop ends after 20 seconds with
    // code 1, and the comparison with 0 fails instead of the test hanging.
    connect(&deadline, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    deadline.start(20000);
    QCOMPARE(QCoreApplication::exec(), 0);
    QCOMPARE(text,
        expectJapanese() ? QStringLiteral("このソフトウェアを終了します。")
                         : QStringLiteral("This software will exit."));
    QCOMPARE(title, QStringLiteral("Morvane"));
    QCOMPARE(buttons, 1);
    // Qt's Japanese keeps the Latin "OK", as Japanese desktops write it.
    QCOMPARE(ok, QStringLiteral("OK"));
}

MORVANE_TEST_MAIN(I18nTextsTest)
#include "i18n_texts_test.moc"

// The design face is drawn without fallback faces, so a character it lacks would come out as a
// box: every text drawn in it, in the language of the run, must be in the face itself.
void I18nTextsTest::everyCharacterDrawnIsInTheDesignFace()
{
    // Each text is kept with the font it is drawn in, since coverage is asked of the font and not
    // of the widget.
    QList<QPair<QFont, QString>> drawn;
    for (QWidget* window :
        { static_cast<QWidget*>(form_.get()), static_cast<QWidget*>(form2_.get()) }) {
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            const QString text = widget->property("text").toString();
            // Widgets in another family are passed over; the rule concerns the design face only.
            if (widget->font().family() == designFamily() && !text.isEmpty())
                drawn.append({ widget->font(), text });
        }
    }
    for (const TallyCell& cell : table()->cells()) {
        QCOMPARE(cell.font.family(), designFamily());
        if (!cell.text.isEmpty())
            drawn.append({ cell.font, cell.text });
    }
    // Only two columns are filled in this run, so the faces, the minus sign and the digits that
    // other tosses would write are added by hand.
    drawn.append(
        { table()->cell(QStringLiteral("Labme(1)"))->font, QStringLiteral("表裏-0123456789") });
    const QWidget* canvas = form2_->findChild<QWidget*>(QStringLiteral("Picture1"));
    QCOMPARE(canvas->font().family(), designFamily());
    // Joined without separators, as only the characters matter here and not the lines.
    drawn.append({ canvas->font(), morvane::helpLines().join(QString()) });
    // A search that collected next to nothing would let the loop below pass without checking much.
    QVERIFY(drawn.size() > 100);
    for (const auto& [font, text] : drawn) {
        // Without this flag Qt may borrow a missing character from another face, and the design
        // face would no longer be what is drawn.
        QCOMPARE(font.styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
        const QFontMetrics metrics(font);
        // Code points rather than UTF-16 units, so that a character outside the basic plane is
        // tested whole instead of as two surrogates.
        for (const char32_t c : text.toUcs4()) {
            // Control characters such as a line break have no glyph and are skipped. A failure
            // names the code point in at least four hex digits, U+8868 for 表.
            QVERIFY2(c < 0x20 || metrics.inFontUcs4(c),
                qPrintable(QStringLiteral("U+%1 of \"%2\"")
                               .arg(uint(c), 4, 16, QLatin1Char('0'))
                               .arg(text)));
        }
    }
}
