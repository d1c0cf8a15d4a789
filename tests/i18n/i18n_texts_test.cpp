#include "Fonts.h"
#include "Form2.h"
#include "HelpCanvas.h"
#include "HelpText.h"
#include "ShownForm1.h"
#include "Translation.h"

#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMessageBox>
#include <QTimer>
#include <QTranslator>
#include <memory>

using namespace morvane;

namespace {

// Which language the run under test must show, set by CTest beside LANG: the program's own
// reading of the locale is what is being checked, so the test does not ask it.
bool expectJapanese()
{
    return qEnvironmentVariable("MORVANE_EXPECT_LANGUAGE") == QLatin1String("ja");
}

// Condensing a Japanese line further than this would crowd the kana.
constexpr qreal japaneseLegibleScale = 0.9;

constexpr QChar ideographicSpace { 0x3000 };

QString line(int indent, const char16_t* text)
{
    return QString(indent, ideographicSpace) + QString::fromUtf16(text);
}

struct HelpLine {
    QString english;
    QString japanese;
};

// The 31 printed lines; the English ones exactly as designed, the Japanese ones written for the
// same canvas.
const std::vector<HelpLine>& expectedHelp()
{
    static const std::vector<HelpLine> lines {
        { {}, {} },
        { line(1, u"【Problem】"), line(1, u"【問題】") },
        { line(6, u"Have you ever been secretary of your class meeting?"),
            line(6, u"あなたは、クラス会の幹事をしたことがありますか。") },
        { line(6, u"Imagine that you are the secretary yourself."),
            line(6, u"ここでは、自分がその幹事になったつもりで考えてみましょう。") },
        { line(6, u"Suppose that the class meeting has 35 participants and that the membership "),
            line(6, u"今度のクラス会には35人が参加する予定で、会費は参加者1人につき") },
        { line(5, u"fee is 3,500 yen per guest."), line(5, u"3,500円だとします。") },
        { line(6,
              u"Let us also suppose that there are just two kinds of participants: those who need"),
            line(6, u"また、参加者は次の2通りの人だけだとします。1,000円札4枚で") },
        { line(5,
              u"change, paying four 1,000-yen bills, and the rest, who pay with three 1,000-yen "),
            line(5, u"払うのでおつりが必要な人と、1,000円札3枚と500円玉1枚で払うので") },
        { line(5, u"bills plus one coin of 500 yen."), line(5, u"おつりのいらない人です。") },
        { line(6,
              u"The fees are collected one at a time in order of arrival at the venue, and those"),
            line(6, u"会費は会場に着いた人から順に1人ずつ集め、おつりが必要な人には、") },
        { line(5, u"who need change are handed one 500-yen coin back right then and there."),
            line(5, u"その場ですぐに500円玉を1枚返します。") },
        { line(
              6, u"Experience from previous class meetings shows that the ratio of those who need"),
            line(6, u"これまでのクラス会の経験から、おつりが必要な人とおつりのいらない") },
        { line(5, u"change to those who do not is very nearly half and half."),
            line(5, u"人の割合は、ほぼ半々だとわかっています。") },
        { line(6,
              u"Then how many 500-yen coins should the secretary prepare in advance for change?"),
            line(6, u"では、幹事はおつり用の500円玉を何枚用意しておけばよいでしょうか。") },
        { {}, {} },
        { line(1, u"【Concept of experiment】"), line(1, u"【実験の考え方】") },
        { line(
              6, u"Since the two kinds of participant are 50/50, for each new person who arrives "),
            line(6, u"2通りの人は半々なので、参加者が1人来るたびにコインを1回投げ、") },
        { line(4, u"  a coin is tossed. Let us agree that heads means that a person who needs no "),
            line(5, u"どちらの人が来たのかを決めることにします。表が出たら、おつりの") },
        { line(
              5, u"change arrives at the venue, and that tails means, in its turn, that a person "),
            line(5, u"いらない人が会場に来たことにし、裏が出たら、おつりが必要な人が") },
        { line(5, u"who does need change comes."), line(5, u"来たことにします。") },
        { line(6, u"In other words, heads means that 3,000 yen plus a 500-yen coin are paid in, "),
            line(6, u"つまり、表が出たときは3,000円と500円玉1枚が払われるので、") },
        { line(5, u"so the number of 500-yen coins on hand grows by one,"),
            line(5, u"幹事の手元にある500円玉が1枚増えます。") },
        { line(5,
              u"  and tails means that 4,000 yen is paid using four bills, so change is "
              u"required, "),
            line(5, u"裏が出たときは4,000円が払われ、おつりを渡さなければならないので、") },
        { line(5, u"and then one 500-yen coin is lost."),
            line(5, u"手元の500円玉が1枚減ります。") },
        { {}, {} },
        { line(1, u"【Operation method】"), line(1, u"【操作方法】") },
        { line(6, u"■A coin-tossing experiment can be performed on a computer."),
            line(6, u"■コイン投げの実験を、コンピュータで行うことができます。") },
        { line(7, u"Click the [AutoStart] button to start the experiment."),
            line(7, u"［自動開始］ボタンをクリックすると、実験が始まります。") },
        { line(7, u"Click the [AutoStop] button to stop the experiment."),
            line(7, u"［自動停止］ボタンをクリックすると、実験が止まります。") },
        { line(7,
              u"By clicking the [Init] button , the table is cleared and the experiment can be "),
            line(7, u"［初期化］ボタンをクリックすると、記録表が消えて、実験を最初から") },
        { line(6, u"restarted from the beginning."), line(6, u"やり直すことができます。") },
    };
    return lines;
}

enum class Shown { Caption, Text, SpokenName, SpokenDescription };

// Answers every HelpText message with two lines, as a careless translation might.
class TwoLineTranslator : public QTranslator {
public:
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

Q_DECLARE_METATYPE(Shown)

class I18nTextsTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void texts_data();
    void texts();
    void helpLines_data();
    void helpLines();
    void japaneseHelpLinesFitTheCanvas_data();
    void japaneseHelpLinesFitTheCanvas();
    void captionsFitTheirControls_data();
    void captionsFitTheirControls();
    void qtsOwnTextsFollowTheProgram();
    void helpTranslationWithOtherLineCountKeepsTheLayout();
    void everyCharacterDrawnIsInTheDesignFace();
    void exitBox(); // last: it closes the windows the others read

private:
    QWidget* find(const QString& window, const QString& object) const;

    std::unique_ptr<Form2> form2_;
    bool installed_ = false;
};

void I18nTextsTest::initTestCase()
{
    installFontSubstitutes();
    installed_ = installTranslations(*qApp);
    openForm1();
    // A toss written into column 1, so that its cells are read with their captions.
    form_->setLabmeCaption(1, "表");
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
    QTest::addColumn<QString>("japanese");
    auto row = [](const char* what, Shown shown, const char* window, const char* object,
                   const char* english, const char* japanese) {
        QTest::addRow("%s", what) << shown << QString::fromLatin1(window)
                                  << QString::fromLatin1(object) << QString::fromUtf8(english)
                                  << QString::fromUtf8(japanese);
    };
    const auto caption = Shown::Caption;
    const auto text = Shown::Text;
    const auto name = Shown::SpokenName;
    const auto description = Shown::SpokenDescription;

    row("main window caption", caption, "Form1", "", "Morvane 1 （Simulation with coin toss）",
        "Morvane 1 （コイン投げによるシミュレーション）");
    row("title strip", text, "Form1", "Label1", "Morvane (part 1)", "Morvane（その1）");
    static const char* const numberRow[] { "Label2", "Label3", "Label6", "Label8", "Label16",
        "Label19" };
    static const char* const faceRow[] { "Label4", "Label5", "Label7", "Label9", "Label11",
        "Label18" };
    static const char* const changeRow[] { "Label12", "Label13", "Label14", "Label15", "Label10",
        "Label17" };
    for (int r = 0; r < 6; ++r) {
        const bool space = r == 3 || r == 5;
        QTest::addRow("number header, block %d", r)
            << text << QStringLiteral("Form1") << QString::fromLatin1(numberRow[r])
            << (space ? QStringLiteral("Number of times ") : QStringLiteral("Number of times"))
            << QStringLiteral("回数");
        QTest::addRow("face header, block %d", r)
            << text << QStringLiteral("Form1") << QString::fromLatin1(faceRow[r])
            << QStringLiteral("Front or Back") << QStringLiteral("表・裏");
        QTest::addRow("change header, block %d", r)
            << text << QStringLiteral("Form1") << QString::fromLatin1(changeRow[r])
            << QStringLiteral("Number of change") << QStringLiteral("おつりの枚数");
    }
    row("Exit button", text, "Form1", "Command3", "Exit", "終了");
    row("Help button", text, "Form1", "Command6", "Help", "ヘルプ");
    row("Init button", text, "Form1", "Command2", "Init", "初期化");
    row("AutoStop button", text, "Form1", "Command5", "AutoStop", "自動停止");
    row("AutoStart button", text, "Form1", "Command4", "AutoStart", "自動開始");
    row("hidden toss button keeps its caption", text, "Form1", "Command1", "コイン止まる",
        "コイン止まる");
    row("help window caption", caption, "Form2", "",
        "Morvane 1＿Help（Problem and Opperation method）", "Morvane 1＿ヘルプ（問題と操作方法）");
    row("Close button", text, "Form2", "Command1", "Close", "閉じる");

    row("Exit button is read", name, "Form1", "Command3", "Exit", "終了");
    row("Exit button's description", description, "Form1", "Command3", "Ends the program",
        "プログラムを終了します");
    row("Init button's description", description, "Form1", "Command2",
        "Clears the table for a new run", "記録表を消して、新しく実験できるようにします");
    row("AutoStart button is read", name, "Form1", "Command4", "AutoStart", "自動開始");
    row("AutoStart button's description", description, "Form1", "Command4",
        "Tosses the coin every 750 ms until toss 100 or AutoStop",
        "100回目まで、または自動停止を押すまで、750ミリ秒ごとにコインを投げます");
    row("AutoStop button's description", description, "Form1", "Command5", "Pauses the run",
        "実験を一時停止します");
    row("Help button's description", description, "Form1", "Command6", "Opens the help window",
        "ヘルプ画面を開きます");
    row("title strip is read", name, "Form1", "Label1", "Morvane (part 1)", "Morvane（その1）");
    row("face header is read", name, "Form1", "Label4", "Front or Back", "表・裏");
    row("front coin", name, "Form1", "coin(1)", "coin: front (表)", "コイン：表（おもて）");
    row("back coin", name, "Form1", "coin(2)", "coin: back (裏)", "コイン：裏（うら）");
    row("number cell", name, "Form1", "Lab(7)", "toss 7", "7回目");
    row("empty face cell", name, "Form1", "Labme(7)", "toss 7: empty", "7回目：空欄");
    row("empty balance cell", name, "Form1", "tm(7)", "toss 7 balance: empty",
        "7回目のおつりの枚数：空欄");
    row("front face cell", name, "Form1", "Labme(1)", "toss 1: 表", "1回目：表");
    row("front face cell's word", description, "Form1", "Labme(1)", "front", "おもて");
    row("back face cell's word", description, "Form1", "Labme(2)", "back", "うら");
    row("negative balance cell", name, "Form1", "tm(2)", "toss 2 balance: -1",
        "2回目のおつりの枚数：-1");
    row("Close button is read", name, "Form2", "Command1", "Close", "閉じる");
    row("Close button's description", description, "Form2", "Command1", "Closes the help window",
        "ヘルプ画面を閉じます");
    row("help canvas", name, "Form2", "Picture1", "Help text", "ヘルプの本文");
    row("help canvas's description", description, "Form2", "Picture1",
        "The problem, the concept of the experiment and the operation method",
        "問題、実験の考え方と操作方法");
}

// Under any locale but Japanese the designed English must come out to the character; under
// Japanese nothing a user sees or hears may stay in English.
void I18nTextsTest::texts()
{
    QFETCH(Shown, shown);
    QFETCH(QString, window);
    QFETCH(QString, object);
    QFETCH(QString, english);
    QFETCH(QString, japanese);
    QWidget* widget = find(window, object);
    QVERIFY2(widget, qPrintable(object));
    QString actual;
    switch (shown) {
    case Shown::Caption:
        actual = widget->windowTitle();
        break;
    case Shown::Text:
        actual = widget->property("text").toString();
        break;
    case Shown::SpokenName:
    case Shown::SpokenDescription: {
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(spoken);
        actual = spoken->text(
            shown == Shown::SpokenName ? QAccessible::Name : QAccessible::Description);
        break;
    }
    }
    QCOMPARE(actual, expectJapanese() ? japanese : english);
}

void I18nTextsTest::helpLines_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("japanese");
    int number = 0;
    for (const HelpLine& expected : expectedHelp()) {
        ++number;
        QTest::addRow("line %d", number) << number << expected.english << expected.japanese;
    }
}

// Every line compared whole: the indents and line breaks are the canvas's layout.
void I18nTextsTest::helpLines()
{
    QFETCH(int, number);
    QFETCH(QString, english);
    QFETCH(QString, japanese);
    const QStringList lines = morvane::helpLines();
    QCOMPARE(lines.size(), int(expectedHelp().size()));
    QCOMPARE(lines.at(number - 1), expectJapanese() ? japanese : english);
}

void I18nTextsTest::japaneseHelpLinesFitTheCanvas_data()
{
    QTest::addColumn<int>("number");
    for (int number = 1; number <= int(expectedHelp().size()); ++number)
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
    QCOMPARE(QFontInfo(canvas->font()).pixelSize(), 15); // 11.25 pt at 96 dpi
    QCOMPARE(canvas->lines().size(), int(expectedHelp().size()));
    const QString line = canvas->lines().at(number - 1);
    const qreal scale = canvas->horizontalScale(line);
    const QFontMetricsF metrics(canvas->font());
    const qreal room = canvas->contentsRect().width() - canvas->indentWidth(line);
    const QString figures = QStringLiteral("%1: %2 px of text into %3 px, scale %4")
                                .arg(QFontInfo(canvas->font()).family())
                                .arg(metrics.horizontalAdvance(line.trimmed()), 0, 'f', 1)
                                .arg(room, 0, 'f', 1)
                                .arg(scale, 0, 'f', 3);
    qInfo().noquote() << "line" << number << figures;
    QVERIFY2(scale >= japaneseLegibleScale, qPrintable(figures));
}

void I18nTextsTest::captionsFitTheirControls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("object");
    for (const char* name : { "Label1", "Label2", "Label8", "Label4", "Label12", "Command2",
             "Command3", "Command4", "Command5", "Command6" })
        QTest::addRow("%s", name) << QStringLiteral("Form1") << QString::fromLatin1(name);
    QTest::addRow("Close") << QStringLiteral("Form2") << QStringLiteral("Command1");
}

// A caption wider than its cell or button is cut off or squeezed out of shape.
void I18nTextsTest::captionsFitTheirControls()
{
    QFETCH(QString, window);
    QFETCH(QString, object);
    QWidget* widget = find(window, object);
    QVERIFY(widget);
    const QString text = widget->property("text").toString();
    const QFont font = widget->font();
    // Buttons keep a few pixels of bevel and padding on either side.
    const int padding = qobject_cast<QPushButton*>(widget) ? 8 : 0;
    const int room = widget->contentsRect().width() - padding;
    const int width = QFontMetrics(font).horizontalAdvance(text);
    const QString figures
        = QStringLiteral("%1 px into %2 px at stretch %3").arg(width).arg(room).arg(font.stretch());
    QVERIFY2(width <= room, qPrintable(figures));
    if (expectJapanese())
        QVERIFY2(font.stretch() == 0 || font.stretch() >= 90, qPrintable(figures));
}

// The Exit box's button is Qt's; a Japanese program with Qt's English beside it, or a German
// Qt beside the English program, would mix two languages in one box.
void I18nTextsTest::qtsOwnTextsFollowTheProgram()
{
    QCOMPARE(installed_, expectJapanese());
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
        expectJapanese() ? QStringLiteral("キャンセル") : QStringLiteral("Cancel"));
}

// A translation that gains or loses lines must not shift the later sections out of place.
void I18nTextsTest::helpTranslationWithOtherLineCountKeepsTheLayout()
{
    const QStringList before = morvane::helpLines();
    TwoLineTranslator careless;
    QCoreApplication::installTranslator(&careless);
    const QStringList lines = morvane::helpLines();
    QCoreApplication::removeTranslator(&careless);
    QCOMPARE(lines.size(), 31);
    QCOMPARE(lines.at(1), QStringLiteral("　【Problem】"));
    QCOMPARE(lines.at(15), QStringLiteral("　【Concept of experiment】"));
    QCOMPARE(lines.at(25), QStringLiteral("　【Operation method】"));
    QCOMPARE(lines.at(30), QStringLiteral("　　　　　　restarted from the beginning."));
    QCOMPARE(morvane::helpLines(), before);
}

// Exit's box in the program's language, its one button Qt's own in the same language.
void I18nTextsTest::exitBox()
{
    form2_.reset();
    openForm1();
    QPushButton* exitButton = button("Command3");
    QString text, title, ok;
    int buttons = 0;
    QTimer poll;
    poll.setInterval(5);
    connect(&poll, &QTimer::timeout, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        poll.stop();
        text = box->text();
        title = box->windowTitle();
        buttons = int(box->buttons().size());
        ok = box->button(QMessageBox::Ok)->text();
        box->button(QMessageBox::Ok)->click();
    });
    QTimer::singleShot(0, exitButton, [&] {
        poll.start();
        exitButton->click();
    });
    QTimer deadline;
    deadline.setSingleShot(true);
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

QTEST_MAIN(I18nTextsTest)
#include "i18n_texts_test.moc"

// The design face is drawn without fallback faces, so a character it lacks would come out as a
// box: every text drawn in it, in the language of the run, must be in the face itself.
void I18nTextsTest::everyCharacterDrawnIsInTheDesignFace()
{
    QList<QPair<QFont, QString>> drawn;
    for (QWidget* window :
        { static_cast<QWidget*>(form_.get()), static_cast<QWidget*>(form2_.get()) }) {
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            const QString text = widget->property("text").toString();
            if (widget->font().family() == designFamily() && !text.isEmpty())
                drawn.append({ widget->font(), text });
        }
    }
    const QWidget* cell = form_->findChild<QWidget*>(QStringLiteral("Labme(1)"));
    drawn.append({ cell->font(), QStringLiteral("表裏-0123456789") });
    const QWidget* canvas = form2_->findChild<QWidget*>(QStringLiteral("Picture1"));
    QCOMPARE(canvas->font().family(), designFamily());
    drawn.append({ canvas->font(), morvane::helpLines().join(QString()) });
    QVERIFY(drawn.size() > 100);
    for (const auto& [font, text] : drawn) {
        QCOMPARE(font.styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
        const QFontMetrics metrics(font);
        for (const char32_t c : text.toUcs4()) {
            QVERIFY2(c < 0x20 || metrics.inFontUcs4(c),
                qPrintable(QStringLiteral("U+%1 of \"%2\"")
                               .arg(uint(c), 4, 16, QLatin1Char('0'))
                               .arg(text)));
        }
    }
}
