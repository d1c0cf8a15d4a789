/*
 * Gives files to RunsOpen::open, directly, through the button or by a drop, and checks which runs
 * join the history and what the user is told. init opens a new form for each test, and the files
 * are made in a temporary directory. open returns the number of runs that joined, 0 when none did
 * and -1 when cancelled. A ModalAnswerer, made before the call, gathers message text and dialog
 * titles, and its answerDialog hook lets a test act while open is still running. English is the
 * language throughout, except while an InJapanese object lives.
 */
#include "ModalAnswerer.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "menu/Commands.h"
#include "runs/BalanceChart.h"
#include "runs/RunsFile.h"
#include "runs/RunsOpen.h"
#include "runs/RunsWindow.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QTranslator>
#include <QtTest>
#include <fcntl.h>
#include <qpa/qplatformdrag.h>
#include <qpa/qwindowsysteminterface.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace morvane;

namespace {

using Faces = std::vector<std::vector<int>>;

// The bytes go out exactly as given: without the Text flag no line end is converted, which matters
// to the tests of CRLF, LF and file size. A check that fails here marks the test as failed but
// returns only from this helper.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

// The last row gets its line end too, so {"a", "b"} gives "a\r\nb\r\n" and a caller can append raw
// bytes that start a new row.
QByteArray lines(const QStringList& rows, const char* end = "\r\n")
{
    QByteArray text;
    for (const QString& row : rows)
        text += row.toUtf8() + end;
    return text;
}

// The headers without the optional kind column; tests that want it append ",Kind" or ",種類". The
// last column is a running balance in which 表 adds 1 and 裏 takes 1 away, so 表裏裏 reads 1, 0, -1.
// These constants stand above goodFile because globals of one source file are initialized from top
// to bottom.
const QString englishHeader = QStringLiteral("Run,Number of times,Front or Back,Number of change");
const QString japaneseHeader = QStringLiteral("実験,回数,表・裏,おつりの枚数");

// Two runs: 表裏裏 and 裏表; a good file beside each bad one.
const QByteArray goodFile
    = lines({ englishHeader, "1,1,表,1", "1,2,裏,0", "1,3,裏,-1", "2,1,裏,-1", "2,2,表,0" });

// A run of 100 tosses, front and back in turn, numbered `run`, rows only.
QStringList hundredTosses(int run)
{
    QStringList rows;
    // Odd tosses are 表 and bring the balance to 1, even ones 裏 and bring it back to 0. The 100
    // rows end at 0, so a 101st toss of 表 with balance 1 would follow correctly.
    for (int toss = 1; toss <= 100; ++toss)
        rows << QStringLiteral("%1,%2,%3").arg(run).arg(toss).arg(toss % 2 ? "表,1" : "裏,0");
    return rows;
}

// The faces of the kept runs in their order, widened to int so that they compare with plain brace
// lists: 1 is 表 and 2 is 裏.
Faces facesOf(const RunHistory& history)
{
    Faces faces;
    for (const Run& run : history.kept())
        faces.emplace_back(run.faces.begin(), run.faces.end());
    return faces;
}

// The kind of each kept run, in the same order as facesOf: true for a quick run, false for a class
// run.
std::vector<bool> quickOf(const RunHistory& history)
{
    std::vector<bool> quick;
    for (const Run& run : history.kept())
        quick.push_back(run.quick);
    return quick;
}

// The Japanese program's texts while it lives, numbers written as in Japan.
class InJapanese {
public:
    // The translator changes the texts but not how numbers are written, so the default locale is
    // switched as well. A test can check `loaded`; without the translation the comparisons with
    // Japanese text would fail for a less obvious reason.
    InJapanese()
    {
        loaded = translator_.load(QStringLiteral(":/i18n/morvane_ja.qm"));
        QCoreApplication::installTranslator(&translator_);
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    }
    ~InJapanese()
    {
        QCoreApplication::removeTranslator(&translator_);
        // Goes back to the locale that initTestCase set, not to whatever was the default before,
        // so these objects are not meant to be nested.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    bool loaded = false;

private:
    QTranslator translator_;
};

} // namespace

class RunsOpenTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    // Fixes the locale for the whole class, so that a number such as 100,000 in a message is
    // grouped the same way on any machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { openForm1OnVirtualClock(); }
    void cleanup() { closeForm1(); }

    // Every layout the program's Save has written or a spreadsheet may give, in both languages:
    // the runs join toss for toss, opened, each keeping its kind, with no dialog for a small file
    // and the history changed on the user's thread only.
    void goodFilesJoinTossForToss_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<std::vector<bool>>("quick");
        const QStringList englishRows { englishHeader + ",Kind", "1,1,表,1,class", "1,2,裏,0,class",
            "1,3,裏,-1,class", "2,1,裏,-1,quick", "2,2,表,0,quick" };
        const QStringList japaneseRows { japaneseHeader + ",種類", "1,1,表,1,授業", "1,2,裏,0,授業",
            "1,3,裏,-1,授業", "2,1,裏,-1,クイック", "2,2,表,0,クイック" };
        // Cuts each row, the header included, at its last comma: "1,1,表,1,class" becomes
        // "1,1,表,1". The list is taken by value, so the rows with the kind stay intact for the
        // other cases.
        const auto withoutKind = [](QStringList rows) {
            for (QString& row : rows)
                row.truncate(row.lastIndexOf(u','));
            return rows;
        };
        // The UTF-8 byte order mark, which the reader must skip; left in, it would become part of
        // the first header field.
        const QByteArray mark = "\xEF\xBB\xBF";
        // What the two runs of the file must come back as: the first class, the second quick. A
        // file without the kind column gives class runs only.
        const std::vector<bool> kinds { false, true };
        const std::vector<bool> classOnly { false, false };
        QTest::addRow("English, as saved") << mark + lines(englishRows) << kinds;
        QTest::addRow("English, no kind") << mark + lines(withoutKind(englishRows)) << classOnly;
        QTest::addRow("English, no mark, LF") << lines(englishRows, "\n") << kinds;
        QTest::addRow("English, no mark, LF, no kind")
            << lines(withoutKind(englishRows), "\n") << classOnly;
        QTest::addRow("Japanese, as saved") << mark + lines(japaneseRows) << kinds;
        QTest::addRow("Japanese, no kind") << mark + lines(withoutKind(japaneseRows)) << classOnly;
        QTest::addRow("Japanese, no mark, LF") << lines(japaneseRows, "\n") << kinds;
        QTest::addRow("Japanese, no mark, LF, no kind")
            << lines(withoutKind(japaneseRows), "\n") << classOnly;
    }
    void goodFilesJoinTossForToss()
    {
        QFETCH(QByteArray, file);
        QFETCH(std::vector<bool>, quick);
        // Two tosses are left on the table and one quick run is already kept, so the test can see
        // that opening adds behind the kept runs and leaves the current one alone.
        QVERIFY(playFaces(QStringLiteral("表表")));
        history_->addQuickRuns(random_, 1);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pupil.csv"));
        writeFile(path, file);
        bool elsewhere = false;
        // Called on each change of the history and notes whether any came from a thread other than
        // the application's. Reading may happen elsewhere, but the runs must be added here.
        const int listener = history_->addListener([&](RunHistory::Change) {
            elsewhere = elsewhere || QThread::currentThread() != qApp->thread();
        });
        test::ModalAnswerer answer;
        QCOMPARE(RunsOpen::open(*history_, { path }, form_.get()), 2);
        // The listener refers to a local variable, so it has to go before the test ends.
        history_->removeListener(listener);
        QCOMPARE(answer.text, QString());
        QCOMPARE(answer.dialogs, QStringList());
        QVERIFY(!elsewhere);
        QCOMPARE(history_->kept().size(), 3u);
        const Faces all = facesOf(*history_);
        // Skips the quick run kept before the opening; the rest are the file's two runs, in the
        // file's order.
        const Faces opened(all.begin() + 1, all.end());
        QCOMPARE(opened, (Faces { { 1, 2, 2 }, { 2, 1 } }));
        QCOMPARE(quickOf(*history_), (std::vector<bool> { true, quick[0], quick[1] }));
        QVERIFY(!history_->kept()[0].opened);
        QVERIFY(history_->kept()[1].opened && history_->kept()[2].opened);
        QCOMPARE(history_->current().tosses(), 2); // the run on the table stays as it was
    }

    // What the program's own Save wrote opens again, in either language.
    void savedRunsOpenAgain_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addRow("English") << false;
        QTest::addRow("Japanese") << true;
    }
    void savedRunsOpenAgain()
    {
        QFETCH(bool, japanese);
        // Filled only for the Japanese row, and then it lasts to the end of the test, so the file
        // is both saved and opened in that language.
        std::optional<InJapanese> language;
        if (japanese)
            language.emplace();
        QVERIFY(playFaces(QStringLiteral("裏裏表")));
        history_->addQuickRuns(random_, 2);
        // Taken before saving and holding just the two quick runs, since 裏裏表 is still on the table
        // and not kept.
        const Faces saved = facesOf(*history_);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("saved.csv"));
        QVERIFY(saveRunsTo(path, *history_, form_.get()));
        // Emptied so that what is compared below can only have come from the file. Saving wrote
        // the two kept runs and the table's run, hence the three that open.
        history_->clearKept();
        test::ModalAnswerer answer;
        QCOMPARE(RunsOpen::open(*history_, { path }, form_.get()), 3);
        QCOMPARE(answer.text, QString());
        Faces expected = saved;
        expected.push_back({ 2, 2, 1 }); // the table's run, saved last
        QCOMPARE(facesOf(*history_), expected);
    }

    // Each kind of file that is not the program's: refused whole, named with its line and what is
    // wrong, in English and in Japanese, while the good file of the same Open joins.
    void badFileIsRefusedAndTheGoodOneJoins_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("japanese");
        const QByteArray header = lines({ englishHeader });
        const QByteArray first = lines({ englishHeader, "1,1,表,1" });
        QTest::addRow("empty") << QByteArray() << "bad.csv: the file is empty."
                               << "bad.csv：ファイルが空です。";
        QTest::addRow("header alone")
            << header << "bad.csv, line 2: the file holds the header and no runs."
            << "bad.csv、2行目：見出しだけで、実験がありません。";
        QTest::addRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)
                                << "bad.csv, line 2: this is not a text file."
                                << "bad.csv、2行目：テキストのファイルではありません。";
        // In UTF-8 the byte E9 opens a sequence of three bytes, and the comma after it cannot
        // continue one.
        QTest::addRow("not UTF-8") << first + "1,2,\xE9,0\r\n"
                                   << "bad.csv, line 3: the text is not UTF-8."
                                   << "bad.csv、3行目：文字コードがUTF-8ではありません。";
        // The quotation mark opens before 裏 and the file ends without another one.
        QTest::addRow("broken quote")
            << first + "1,2,\"裏,0\r\n"
            << "bad.csv, line 3: a quotation mark is not closed, or text follows a closing one."
            << "bad.csv、3行目：引用符が閉じていないか、閉じた引用符の後に文字があります。";
        QTest::addRow("unknown header")
            << lines({ "Run,Toss,Face,Balance", "1,1,表,1" })
            << "bad.csv, line 1: this is not the header of a runs file, which is “Run,Number of "
               "times,Front or Back,Number of change”."
            << "bad.csv、1行目：実験のファイルの見出しではありません。見出しは「実験,回数,表・裏,"
               "おつりの枚数」です。";
        QTest::addRow("a field missing")
            << first + "1,2,裏\r\n"
            << "bad.csv, line 3: the row has 3 fields where the header has 4."
            << "bad.csv、3行目：この行の欄は3個で、見出しの欄は4個です。";
        // The field is named as the file's own header names it, which is why the Japanese message
        // also says "Number of times".
        QTest::addRow("not a number")
            << first + "1,two,裏,0\r\n"
            << "bad.csv, line 3: “two” is not a number (Number of times)."
            << "bad.csv、3行目：「two」は数ではありません（Number of times）。";
        QTest::addRow("unknown face")
            << first + "1,2,H,0\r\n"
            << "bad.csv, line 3: “H” is not a face, which is 表 or 裏."
            << "bad.csv、3行目：「H」は表・裏ではありません。表か裏です。";
        // 表 brought the balance to 1 and 裏 takes it to 0, so the 2 in the row contradicts the
        // faces.
        QTest::addRow("balance not following")
            << first + "1,2,裏,2\r\n"
            << "bad.csv, line 3: the balance is 2, but the faces so far make it 0."
            << "bad.csv、3行目：おつりの枚数が2ですが、ここまでの表・裏からは0です。";
        // The balance of 0 is right for this row, which leaves the toss number as the only
        // mistake.
        QTest::addRow("toss out of order") << first + "1,3,裏,0\r\n"
                                           << "bad.csv, line 3: toss 3 where toss 2 was due."
                                           << "bad.csv、3行目：2回目のところが3回目です。";
        QTest::addRow("toss over 100")
            << lines(
                   QStringList { englishHeader } + hundredTosses(1) + QStringList { "1,101,表,1" })
            << "bad.csv, line 102: toss 101: a run has at most 100 tosses."
            << "bad.csv、102行目：101回目：1回の実験は100回までです。";
        QTest::addRow("run going backwards")
            << first + "2,1,表,1\r\n1,2,裏,0\r\n"
            << "bad.csv, line 4: run 1 follows run 2: the runs are numbered 1, 2, 3 and so on."
            << "bad.csv、4行目：実験2の次が実験1です。実験の番号は1、2、3と順に続きます。";
        QTest::addRow("first run not 1") << header + "2,1,表,1\r\n"
                                         << "bad.csv, line 2: the first run is numbered 2, not 1."
                                         << "bad.csv、2行目：最初の実験の番号が1ではなく2です。";
        // The words for the kind go with the language of the header: under the Japanese one,
        // "quick" is refused even though it is valid under the English one.
        QTest::addRow("unknown kind")
            << lines({ japaneseHeader + ",種類", "1,1,表,1,quick" })
            << "bad.csv, line 2: “quick” is not a kind of run, which is 授業 or クイック."
            << "bad.csv、2行目：「quick」は実験の種類ではありません。種類は授業かクイックです。";
        // Toss 2 with balance 2 continues run 1 correctly, so nothing but the change of kind is
        // wrong.
        QTest::addRow("kind changing")
            << lines({ englishHeader + ",Kind", "1,1,表,1,class", "1,2,表,2,quick" })
            << "bad.csv, line 3: the kind changes within run 1."
            << "bad.csv、3行目：実験1の途中で種類が変わっています。";
    }
    void badFileIsRefusedAndTheGoodOneJoins()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, english);
        QFETCH(QString, japanese);
        QTemporaryDir dir;
        const QString bad = dir.filePath(QStringLiteral("bad.csv"));
        const QString good = dir.filePath(QStringLiteral("good.csv"));
        writeFile(bad, file);
        writeFile(good, goodFile);
        // Starts from an empty history and with a new answerer at each call, so that the English
        // and Japanese passes open the same files under the same conditions. The message is copied
        // out because the answerer ends with the call.
        const auto openBoth = [&] {
            history_->clearKept();
            test::ModalAnswerer answer;
            // The bad file between two good ones: those before and after it join.
            const int joined = RunsOpen::open(*history_, { good, bad, good }, form_.get());
            return std::pair(joined, answer.text);
        };
        const auto [joined, text] = openBoth();
        QCOMPARE(text, "1 file could not be opened, and none of its runs joined:\n" + english);
        // Two runs from the good file before the bad one and two from the same file after it;
        // opening a file twice adds its runs twice.
        QCOMPARE(joined, 4);
        QCOMPARE(facesOf(*history_), (Faces { { 1, 2, 2 }, { 2, 1 }, { 1, 2, 2 }, { 2, 1 } }));
        // Lives from here to the end of the test, so only the second opening speaks Japanese.
        InJapanese language;
        QVERIFY(language.loaded);
        const auto [joinedJa, textJa] = openBoth();
        QCOMPARE(textJa,
            "1個のファイルを開けませんでした。その実験はどれも加わっていません：\n" + japanese);
        QCOMPARE(joinedJa, 4);
    }

    // Several refused: one message, counted, each named in the order opened.
    void everyRefusedFileIsNamed()
    {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.csv")), QByteArray());
        writeFile(dir.filePath(QStringLiteral("b.csv")), lines({ "x" }));
        test::ModalAnswerer answer;
        // Nothing was written under the third name, so it fails while being read rather than for
        // its content, and its message carries the system's reason without a line number. That
        // reason stays in English under the Japanese program too, as the second half of the test
        // expects.
        QCOMPARE(RunsOpen::open(*history_,
                     { dir.filePath(QStringLiteral("a.csv")), dir.filePath(QStringLiteral("b.csv")),
                         dir.filePath(QStringLiteral("none.csv")) },
                     form_.get()),
            0);
        QCOMPARE(answer.text,
            QStringLiteral("3 files could not be opened, and none of their runs joined:\n"
                           "a.csv: the file is empty.\n"
                           "b.csv, line 1: this is not the header of a runs file, which is “Run,"
                           "Number of times,Front or Back,Number of change”.\n"
                           "none.csv: the file could not be read: No such file or directory"));
        InJapanese language;
        QCOMPARE(
            RunsOpen::open(*history_, { dir.filePath(QStringLiteral("none.csv")) }, form_.get()),
            0);
        QCOMPARE(answer.text,
            QStringLiteral("1個のファイルを開けませんでした。その実験はどれも加わっていません：\n"
                           "none.csv：ファイルを読み込めませんでした：No such file or directory"));
        QVERIFY(history_->kept().empty());
    }

    // 64 MB a file: a byte more and it is refused, in either language.
    void fileLargerThanTheLimitIsRefused()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.csv"));
        QByteArray big = lines(QStringList { englishHeader } + hundredTosses(1));
        // Pads the file with empty lines to exactly 67,108,864 bytes, the largest size still
        // taken. The blank lines must not count as rows, so one run of 100 tosses is what opens.
        big.resize(qsizetype { 64 } * 1024 * 1024, '\n');
        writeFile(path, big);
        test::ModalAnswerer answer;
        answer.answerDialog = [](QDialog*) {}; // a progress dialog may come and go
        QCOMPARE(RunsOpen::open(*history_, { path }, form_.get()), 1);
        QCOMPARE(answer.text, QString());
        QFile file(path);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write("\n") == 1);
        // Closing flushes the extra byte to disk; until then the file could still be seen at its
        // old size.
        file.close();
        // Drops the run that opened at the exact limit, so that the final check for an empty
        // history shows that the larger file added nothing.
        history_->clearKept();
        QCOMPARE(RunsOpen::open(*history_, { path }, form_.get()), 0);
        QCOMPARE(answer.text,
            QStringLiteral("1 file could not be opened, and none of its runs joined:\n"
                           "big.csv: the file is larger than 64 MB, the most a runs file may "
                           "be."));
        InJapanese language;
        QCOMPARE(RunsOpen::open(*history_, { path }, form_.get()), 0);
        QCOMPARE(answer.text,
            QStringLiteral("1個のファイルを開けませんでした。その実験はどれも加わっていません：\n"
                           "big.csv：ファイルが64 MBを超えています。実験のファイルは64 MBまで"
                           "です。"));
        QVERIFY(history_->kept().empty());
    }

    // 100,000 runs in all, the kept ones and the opened: the file that would pass it is refused
    // at the run that does not fit, a smaller one after it still joins.
    void runsPastTheLimitAreRefused_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("message");
        QTest::addRow("English") << false
                                 << "1 file could not be opened, and none of its runs joined:\n"
                                    "two.csv, line 3: with it there would be more than 100,000 "
                                    "runs, the most the program keeps.";
        QTest::addRow("Japanese")
            << true
            << "1個のファイルを開けませんでした。その実験はどれも加わっていません：\n"
               "two.csv、3行目：このファイルを加えると実験が100,000回を超えます。残せるのは"
               "100,000回までです。";
    }
    void runsPastTheLimitAreRefused()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, message);
        std::optional<InJapanese> language;
        if (japanese)
            language.emplace();
        // Leaves a single free place below the limit of 100,000.
        std::vector<Run> many(99'999);
        for (Run& run : many)
            run.faces = { 1 };
        history_->addOpenedRuns(std::move(many));
        QTemporaryDir dir;
        const QString two = dir.filePath(QStringLiteral("two.csv"));
        const QString one = dir.filePath(QStringLiteral("one.csv"));
        writeFile(two, lines({ englishHeader, "1,1,表,1", "2,1,裏,-1" }));
        writeFile(one, lines({ englishHeader, "1,1,裏,-1" }));
        test::ModalAnswerer answer;
        QCOMPARE(RunsOpen::open(*history_, { two, one }, form_.get()), 1);
        QCOMPARE(answer.text, message);
        QCOMPARE(history_->kept().size(), 100'000u);
        // The last place went to the single 裏 of one.csv. Had two.csv joined in part, its first
        // run, 表, would be here instead.
        QCOMPARE(history_->kept().back().faces, (std::vector<std::int8_t> { 2 }));
    }

    // Runs kept while a file is read count too: the file that no longer fits when the reading
    // ends is refused at the run that does not fit. The file is a pipe, written once the runs
    // have grown to 99,999.
    void runsKeptDuringTheReadCount()
    {
        QTemporaryDir dir;
        const QString slow = dir.filePath(QStringLiteral("slow.csv"));
        // Reading from a pipe waits until a writer has come and gone, which lets the test decide
        // when the reading ends.
        QCOMPARE(mkfifo(QFile::encodeName(slow).constData(), 0600), 0);
        test::ModalAnswerer answer;
        bool written = false;
        answer.answerDialog = [&](QDialog* dialog) {
            auto* progress = qobject_cast<QProgressDialog*>(dialog);
            // The hook can be called again for the same dialog, so it does nothing until the
            // progress is on screen, and nothing more once the file has been written.
            if (!progress || !progress->isVisible() || written)
                return;
            // Opening a pipe for writing without blocking fails while nobody has it open for
            // reading. The hook then returns and tries again at its next call, where a blocking
            // open would freeze the thread that runs the window.
            const int pipe = ::open(QFile::encodeName(slow).constData(), O_WRONLY | O_NONBLOCK);
            if (pipe < 0)
                return;
            std::vector<Run> many(99'999);
            for (Run& run : many)
                run.faces = { 1 };
            // The history was empty when the opening began, so a count taken at that moment would
            // have let the file in.
            history_->addOpenedRuns(std::move(many));
            const QByteArray file = lines({ englishHeader, "1,1,表,1", "2,1,裏,-1" });
            // The few rows fit in the pipe's buffer, so they are written in one go without waiting
            // for the reader. Closing the pipe afterwards is what marks the end of the file.
            written = ::write(pipe, file.constData(), std::size_t(file.size())) == file.size();
            ::close(pipe);
        };
        QCOMPARE(RunsOpen::open(*history_, { slow }, form_.get()), 0);
        QVERIFY(written);
        QCOMPARE(answer.text,
            QStringLiteral("1 file could not be opened, and none of its runs joined:\n"
                           "slow.csv, line 3: with it there would be more than 100,000 runs, the "
                           "most the program keeps."));
        QCOMPARE(history_->kept().size(), 99'999u);
    }

    // An Open that takes long shows its progress, the window still answering, and Cancel joins
    // nothing, not even the file already read. The slow file is a pipe that nobody writes to
    // until Cancel has been clicked: the reading waits on it for as long as the test needs.
    void cancelJoinsNothing_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("reading");
        QTest::addRow("English") << false << "Open runs"
                                 << "Reading slow.csv…";
        QTest::addRow("Japanese") << true << "実験を開く"
                                  << "slow.csvを読み込んでいます…";
    }
    void cancelJoinsNothing()
    {
        QFETCH(bool, japanese);
        QFETCH(QString, title);
        QFETCH(QString, reading);
        std::optional<InJapanese> language;
        if (japanese)
            language.emplace();
        QTemporaryDir dir;
        const QString small = dir.filePath(QStringLiteral("small.csv"));
        const QString slow = dir.filePath(QStringLiteral("slow.csv"));
        writeFile(small, goodFile);
        QCOMPARE(mkfifo(QFile::encodeName(slow).constData(), 0600), 0);
        test::ModalAnswerer answer;
        QString label;
        bool clicked = false;
        bool released = false;
        // Starts at -1 so that the 0 expected below can only have come from the second call.
        int secondJoined = -1;
        answer.answerDialog = [&](QDialog* dialog) {
            auto* progress = qobject_cast<QProgressDialog*>(dialog);
            // `clicked` and `released` are separate because the click may come before the pipe has
            // a reader. Cancel is then not clicked again, but letting the pipe go is tried at each
            // further call until it works.
            if (!progress || !progress->isVisible() || released)
                return;
            if (!clicked) {
                // An Open over the one under way is not started.
                secondJoined = RunsOpen::open(*history_, { small }, form_.get());
                label = progress->labelText();
                clicked = true;
                // Clicked while the outer open is still running; that call has yet to see the
                // cancel and return -1.
                QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
            }
            // Lets the reading end: the pipe is opened and closed with nothing written.
            const int pipe = ::open(QFile::encodeName(slow).constData(), O_WRONLY | O_NONBLOCK);
            if (pipe >= 0) {
                ::close(pipe);
                released = true;
            }
        };
        // small.csv comes first and is complete before slow.csv holds up the reading, so its two
        // runs are ready and must still be dropped. A cancel returns -1, unlike a refusal, which
        // returns 0 and shows a message.
        QCOMPARE(RunsOpen::open(*history_, { small, slow }, form_.get()), -1);
        QVERIFY(clicked);
        QCOMPARE(secondJoined, 0);
        QCOMPARE(label, reading);
        // The first title seen is the progress dialog's; no message follows, since the user chose
        // to stop.
        QCOMPARE(answer.titles.value(0), title);
        QCOMPARE(answer.text, QString());
        QVERIFY(history_->kept().empty());
    }

    // The command: in the runs window's row of buttons with its caption, and the file dialog it
    // opens takes several files at once.
    void buttonOpensTheChosenFiles()
    {
        RunsWindow* window = openRunsWindow();
        QVERIFY(window);
        auto* button = window->findChild<QPushButton*>(QStringLiteral("openRuns"));
        QVERIFY(button && button->isVisible());
        QCOMPARE(button->text(), QStringLiteral("&Open runs..."));
        QCOMPARE(button->geometry(), QRect(172, 604, 120, 32));
        QCOMPARE(commands_->action("openRuns")->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.csv")), goodFile);
        writeFile(dir.filePath(QStringLiteral("b.csv")), lines({ japaneseHeader, "1,1,裏,-1" }));
        test::ModalAnswerer answer;
        bool typed = false;
        // Works in two calls: the first fills in the names, the next clicks Open, which gives the
        // dialog time to take up the directory and the text in between. The two object names
        // belong to Qt's own file dialog, so a native one would not have these children. A dialog
        // without them is rejected, so that it cannot hold up the test.
        answer.answerDialog = [&](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (!files || !edit || !buttons) {
                dialog->reject();
            } else if (!typed) {
                files->setDirectory(dir.path());
                // Several names go into the one field, each in quotation marks and with a space
                // between them; they are looked up in the directory set above.
                edit->setText(QStringLiteral("\"a.csv\" \"b.csv\""));
                typed = true;
            } else {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
            }
        };
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(answer.titles.value(0), QStringLiteral("Open runs"));
        // The runs come in the order of the files: two from a.csv, then the one from b.csv, whose
        // Japanese header is read under the English program.
        QCOMPARE(facesOf(*history_), (Faces { { 1, 2, 2 }, { 2, 1 }, { 2 } }));
    }

    // Files dropped on the runs window, on the chart or the buttons alike, join as opened; what is
    // not a local file is not taken.
    void droppedFilesJoin_data()
    {
        QTest::addColumn<QString>("at");
        QTest::addRow("on the chart") << "chart";
        QTest::addRow("on a button") << "saveRuns";
    }
    void droppedFilesJoin()
    {
        QFETCH(QString, at);
        RunsWindow* window = openRunsWindow();
        QVERIFY(window && QTest::qWaitForWindowExposed(window));
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("a.csv")), goodFile);
        writeFile(dir.filePath(QStringLiteral("b.csv")), lines({ englishHeader, "1,1,裏,-1" }));
        // The chart is reached through its accessor, any other target by its object name.
        QWidget* target = at == "chart" ? static_cast<QWidget*>(window->chart())
                                        : window->findChild<QWidget*>(at);
        QVERIFY(target);
        // The drag is sent to the native window, so the centre of the target is turned into the
        // window's coordinates.
        const QPoint pos = target->mapTo(window, target->rect().center());
        // Plays a drag as the platform would report it: first a move over the window, then the
        // drop, but only if the move was accepted. Returns whether the files were taken.
        const auto drop = [&](const QList<QUrl>& urls) {
            QMimeData data;
            data.setUrls(urls);
            const auto move = QWindowSystemInterface::handleDrag(
                window->windowHandle(), &data, pos, Qt::CopyAction, Qt::LeftButton, {});
            if (!move.isAccepted()) {
                // The pointer leaves with the drag refused.
                QWindowSystemInterface::handleDrag(
                    window->windowHandle(), nullptr, QPoint(), Qt::CopyAction, Qt::NoButton, {});
                return false;
            }
            QWindowSystemInterface::handleDrop(
                window->windowHandle(), &data, pos, Qt::CopyAction, Qt::LeftButton, {});
            return true;
        };
        test::ModalAnswerer answer;
        // A web address has to be turned away while it is still being dragged, before any drop.
        QVERIFY(!drop({ QUrl(QStringLiteral("https://example.org/runs.csv")) }));
        QVERIFY(drop({ QUrl::fromLocalFile(dir.filePath(QStringLiteral("a.csv"))),
            QUrl::fromLocalFile(dir.filePath(QStringLiteral("b.csv"))) }));
        // Waits for the runs, since they may join only after the drop itself has returned.
        QTRY_COMPARE(history_->kept().size(), 3u);
        QCOMPARE(facesOf(*history_), (Faces { { 1, 2, 2 }, { 2, 1 }, { 2 } }));
        QVERIFY(history_->kept()[2].opened);
        QCOMPARE(answer.text, QString());
    }
};

// The class with Q_OBJECT is defined in this source file, so the code moc generates for it is
// included here, after the definition it needs.
MORVANE_TEST_MAIN(RunsOpenTest)
#include "runs_open_test.moc"
