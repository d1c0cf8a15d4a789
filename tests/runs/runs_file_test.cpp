#include "JapaneseTexts.h"
#include "ModalAnswerer.h"
#include "ShownForm1.h"
#include "WidgetTestMain.h"
#include "runs/RunsFile.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>
#include <csignal>
#include <filesystem>
#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

using namespace morvane;

Q_DECLARE_METATYPE(morvane::RunsFileRows)

namespace {

// The marker for a failed open keeps an unreadable file from passing for an empty one.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Lets no file grow beyond `bytes` while it lives: the write fails as on a full disk.
class FileSizeLimit {
public:
    // Past the limit the kernel sends SIGXFSZ, which by default ends the process; with the signal
    // ignored, the write returns an error instead.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Lowers the soft limit alone, since an unprivileged process could not raise the hard one
        // again.
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_ {};
};

// Makes a folder refuse new files while it lives, to root as well: root passes the folder's
// permission bits by CAP_DAC_OVERRIDE, which is lowered here from this thread's effective set
// (Linux keeps capabilities per thread, and the save runs on this one) and raised again after.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(QString path)
        : path_(std::move(path))
    {
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = { saved_[0], saved_[1] };
        lowered[0].effective &= ~(1U << CAP_DAC_OVERRIDE);
        syscall(SYS_capset, &header_, lowered);
    }
    ~ReadOnlyFolder()
    {
        syscall(SYS_capset, &header_, saved_);
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    // So that no case passes without its fault.
    bool refusesNewFiles() const
    {
        QFile probe(path_ + QStringLiteral("/probe"));
        if (!probe.open(QIODevice::NewOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    QString path_;
    __user_cap_header_struct header_ { _LINUX_CAPABILITY_VERSION_3, 0 };
    __user_cap_data_struct saved_[2] {};
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

// The file of one run of 表裏.
const QByteArray frontBack("\xEF\xBB\xBF"
                           "Run,Number of times,Front or Back,Number of change,Kind\r\n"
                           "1,1,表,1,class\r\n"
                           "1,2,裏,0,class\r\n");

// What the user reads when a name is longer than the 255 bytes that Linux's file systems allow.
const QString nameTooLong(
    QStringLiteral("The name is too long for this folder. Choose a shorter one (a Japanese "
                   "character takes as much room as three letters)."));

// Down to -3 at toss 35 (-2 by toss 2, back and forth to toss 34, down at 35), lower at 36.
QString lowerAtToss36()
{
    QString faces = QStringLiteral("裏裏");
    for (int i = 0; i < 16; ++i)
        faces += QStringLiteral("表裏");
    return faces + QStringLiteral("裏裏");
}

Run quickRun(int tosses)
{
    Run run;
    run.faces.assign(static_cast<std::size_t>(tosses), std::int8_t(1));
    run.quick = true;
    return run;
}

// Plays `faces` on the table and keeps the run with Init.
#define KEEP_RUN(faces)                                                                            \
    do {                                                                                           \
        QVERIFY(playFaces(faces));                                                                 \
        QTest::mouseClick(button("Command2"), Qt::LeftButton);                                     \
    } while (false)

} // namespace

class RunsFileTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    // The file holds every kept run and the current one, whole, as a spreadsheet reads it.
    void savesTheKeptRunsAndTheCurrentOne()
    {
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QStringLiteral("表裏裏")));
        QTest::mouseClick(button("Command2"), Qt::LeftButton);
        QVERIFY(playFaces(QStringLiteral("裏表")));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("runs.csv"));
        QVERIFY(saveRunsTo(path, *history_, form_.get()));
        QCOMPARE(readAll(path),
            QByteArray("\xEF\xBB\xBF"
                       "Run,Number of times,Front or Back,Number of change,Kind\r\n"
                       "1,1,表,1,class\r\n"
                       "1,2,裏,0,class\r\n"
                       "1,3,裏,-1,class\r\n"
                       "2,1,裏,-1,class\r\n"
                       "2,2,表,0,class\r\n"));
    }

    // The dialog offers both files, in the window's language, and writes the one chosen. The
    // history: a run stopped at toss 3, one whose 36th toss goes lower than toss 35 did, a quick
    // run of 100.
    void savesTheRowsChosenInTheDialog_data()
    {
        QTest::addColumn<bool>("japanese");
        QTest::addColumn<int>("filter"); // the entry chosen in the dialog's file types
        QTest::addColumn<QStringList>("filters"); // as the dialog lists them
        QTest::addColumn<QByteArray>("start"); // what the file starts with
        QTest::addColumn<QByteArray>("holds"); // and holds further on
        const QStringList english { "Runs, one row per toss (*.csv)",
            "Runs, one row per run (*.csv)" };
        const QStringList japanese { "実験（1回投げるごとに1行） (*.csv)",
            "実験（1つの実験ごとに1行） (*.csv)" };
        const QByteArray bom("\xEF\xBB\xBF");
        QTest::newRow("per run") << false << 1 << english
                                 << bom
                + "Run,Kind,Tosses,Lowest balance by toss 35,Coins short by toss 35,"
                  "Balance at the end\r\n"
                  "1,class,3,,,-1\r\n"
                  "2,class,36,-3,3,-4\r\n"
                  "3,quick,100,0,0,100\r\n"
                                 << QByteArray();
        QTest::newRow("per run, Japanese") << true << 1 << japanese
                                           << bom
                + "実験,種類,投げた回数,35回目までの最低のおつりの枚数,"
                  "35回目までに足りなかった枚数,"
                  "最後のおつりの枚数\r\n"
                  "1,授業,3,,,-1\r\n"
                  "2,授業,36,-3,3,-4\r\n"
                  "3,クイック,100,0,0,100\r\n"
                                           << QByteArray();
        QTest::newRow("per toss") << false << 0 << english
                                  << bom
                + "Run,Number of times,Front or Back,Number of change,Kind\r\n"
                  "1,1,表,1,class\r\n"
                                  << QByteArray("\r\n2,36,裏,-4,class\r\n3,1,表,1,quick\r\n");
        QTest::newRow("per toss, Japanese") << true << 0 << japanese
                                            << bom
                + "実験,回数,表・裏,おつりの枚数,種類\r\n"
                  "1,1,表,1,授業\r\n" << QByteArray("\r\n2,36,裏,-4,授業\r\n3,1,表,1,クイック\r\n");
    }
    void savesTheRowsChosenInTheDialog()
    {
        QFETCH(bool, japanese);
        QFETCH(int, filter);
        QFETCH(QStringList, filters);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, holds);
        const test::JapaneseTexts translation(japanese);
        QVERIFY(translation.loaded());
        openForm1OnVirtualClock();
        KEEP_RUN(QStringLiteral("表裏裏"));
        KEEP_RUN(lowerAtToss36());
        history_->addOpenedRuns({ quickRun(100) });
        QTemporaryDir dir;
        test::ModalAnswerer answer;
        QStringList listed;
        answer.answerDialog = [&](QDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            if (!edit || !types) {
                dialog->reject();
                return;
            }
            for (int i = 0; i < types->count(); ++i)
                listed << types->itemText(i);
            static_cast<QFileDialog*>(dialog)->setDirectory(dir.path());
            types->setCurrentIndex(filter);
            emit types->activated(filter);
            edit->setText(QStringLiteral("runs.csv"));
            dialog->accept();
        };
        QVERIFY(saveRuns(*history_, form_.get()));
        QCOMPARE(listed, filters);
        const QByteArray file = readAll(dir.filePath(QStringLiteral("runs.csv")));
        if (holds.isEmpty())
            QCOMPARE(file, start);
        QVERIFY2(file.startsWith(start), file.left(300).constData());
        QVERIFY2(file.contains(holds), file.constData());
    }

    // Cancel, in the file dialog or while a long file is made, writes nothing: an earlier file of
    // the name chosen stays as it was, and no temporary file is left beside it.
    void cancelWritesNothing_data()
    {
        QTest::addColumn<bool>("inTheFileDialog"); // or in the progress, saving to the name
        QTest::addColumn<RunsFileRows>("rows");
        QTest::newRow("file dialog") << true << RunsFileRows::PerToss;
        QTest::newRow("progress, per toss") << false << RunsFileRows::PerToss;
        QTest::newRow("progress, per run") << false << RunsFileRows::PerRun;
    }
    void cancelWritesNothing()
    {
        QFETCH(bool, inTheFileDialog);
        QFETCH(RunsFileRows, rows);
        openForm1OnVirtualClock();
        // 100,000 runs take a good part of a second to write out.
        history_->addOpenedRuns(std::vector<Run>(100000, quickRun(100)));
        QVERIFY(playFaces(QStringLiteral("表裏")));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("runs.csv"));
        writeFile(path, "an earlier file\n");
        test::ModalAnswerer answer;
        answer.answerDialog = [&](QDialog* dialog) {
            if (auto* progress = qobject_cast<QProgressDialog*>(dialog)) {
                if (auto* cancel = progress->findChild<QPushButton*>())
                    cancel->click();
                return;
            }
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))) {
                static_cast<QFileDialog*>(dialog)->setDirectory(dir.path());
                edit->setText(QStringLiteral("runs.csv"));
            }
            dialog->reject();
        };
        const bool saved = inTheFileDialog ? saveRuns(*history_, form_.get())
                                           : saveRunsTo(path, *history_, form_.get(), rows);
        QVERIFY(!saved);
        QCOMPARE(answer.dialogs,
            QStringList { inTheFileDialog ? QStringLiteral("QFileDialog")
                                          : QStringLiteral("QProgressDialog") });
        QCOMPARE(answer.text, QString()); // no message: the user asked for it
        QCOMPARE(readAll(path), QByteArray("an earlier file\n"));
        QCOMPARE(entries(dir.path()), QStringList { QStringLiteral("runs.csv") });
    }

    void defaultNameIsADatedCsvFile()
    {
        const QFileInfo info(defaultRunsFilePath());
        QVERIFY(info.isAbsolute());
        QVERIFY(info.dir().exists());
        QVERIFY(
            QRegularExpression(QStringLiteral("^morvane-runs-\\d{4}-\\d\\d-\\d\\d-\\d{4}\\.csv$"))
                .match(info.fileName())
                .hasMatch());
    }

    // A failed save says why, writes no half file and leaves what was there byte for byte.
    void failedSaveLeavesTheOldFile_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("name"); // of the file saved, in the folder of the old one
        QTest::addColumn<QString>("reason"); // the message's end, if not the system's words
        QTest::addColumn<QByteArray>("old"); // the old file's content
        const QByteArray kept("an earlier file, kept\n");
        const QString runs = QStringLiteral("runs.csv");
        const QString inPlaceFailed = QStringLiteral(
            "The folder does not allow new files, so the file was written over in place, and that "
            "failed too: The disk is full.\nIts earlier content has been put back.");
        QTest::addRow("disk full") << "full" << runs << "The disk is full." << kept;
        // The link to nothing that the file was to replace is put back as it was.
        QTest::addRow("disk full, name a link to nothing") << "link full"
                                                           << "link.csv"
                                                           << "The disk is full." << kept;
        QTest::addRow("name is a folder") << "folder"
                                          << "folder.csv"
                                          << "folder.csv is a folder." << kept;
        QTest::addRow("folder missing") << ""
                                        << "gone/runs.csv"
                                        << "" << kept;
        // A byte over the limit, in letters and in Japanese (three bytes a character).
        QTest::addRow("name too long")
            << "" << QString(252, u'a') + QStringLiteral(".csv") << nameTooLong << kept;
        QTest::addRow("Japanese name too long")
            << "" << QString(83, u'表') + QStringLiteral("abc.csv") << nameTooLong << kept;
        QTest::addRow("new file in a read-only folder") << "read-only"
                                                        << "new.csv"
                                                        << "" << kept;
        // Written in place for want of a new file, and the disk fills up on the way.
        QTest::addRow("read-only folder and disk full")
            << "read-only full" << runs << inPlaceFailed << kept;
        // Only what the new content overwrote is written back: the rest, past the limit, is there.
        QTest::addRow("read-only folder and disk full, old file past the limit")
            << "read-only full" << runs << inPlaceFailed << QByteArray(150, 'o');
    }
    void failedSaveLeavesTheOldFile()
    {
        QFETCH(QString, failure);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QFETCH(QByteArray, old);
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QString(60, QChar(u'裏'))));
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("runs.csv")), old);
        if (failure == "folder")
            QVERIFY(QDir(dir.path()).mkdir(name));
        if (failure.startsWith("link"))
            QVERIFY(QFile::link(QStringLiteral("nowhere/runs.csv"), dir.filePath(name)));
        const QString path = dir.filePath(name);
        const QStringList before = entries(dir.path());

        test::ModalAnswerer answer;
        bool saved = true;
        {
            std::unique_ptr<ReadOnlyFolder> readOnly;
            if (failure.startsWith("read-only")) {
                readOnly = std::make_unique<ReadOnlyFolder>(dir.path());
                QVERIFY(readOnly->refusesNewFiles());
            }
            std::unique_ptr<FileSizeLimit> limit;
            if (failure.endsWith("full"))
                limit = std::make_unique<FileSizeLimit>(100);
            saved = saveRunsTo(path, *history_, form_.get());
        }
        QVERIFY(!saved);
        QVERIFY2(answer.text.startsWith(QStringLiteral("The runs could not be saved to ")
                     + QDir::toNativeSeparators(path) + QStringLiteral(":\n")),
            qPrintable(answer.text));
        // And why, in the user's words: a full disk is named as one.
        if (!reason.isEmpty())
            QVERIFY2(answer.text.endsWith(reason), qPrintable(answer.text));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("runs.csv"))), old);
        QCOMPARE(entries(dir.path()), before);
        if (failure.startsWith("link"))
            QCOMPARE(std::filesystem::read_symlink(path.toStdString()).string(),
                std::string("nowhere/runs.csv"));
    }

    // Where the folder gives no room for a new file beside the old one, or the name is a link, the
    // runs are saved all the same, in the file the user named.
    void savesAtTheEdges_data()
    {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<QString>("name"); // in the folder "here"
        QTest::addColumn<bool>("stillALink");
        QTest::addColumn<QStringList>("elsewhere"); // what the folder beside it holds after
        const QString runs = QStringLiteral("runs.csv");
        QTest::addRow("file in a read-only folder")
            << "read-only" << runs << false << QStringList();
        // Written over in place, then cut to its new length.
        QTest::addRow("longer file in a read-only folder")
            << "read-only long" << runs << false << QStringList();
        // Not in the folder that the link names: the user never looked there.
        QTest::addRow("link to nothing in a folder")
            << "dangling" << runs << false << QStringList();
        QTest::addRow("link to nothing in no folder")
            << "dangling nowhere" << runs << false << QStringList();
        // A link to a file still leads to it, as in every editor.
        QTest::addRow("link to a file") << "link" << runs << true << QStringList { runs };
        // 255 bytes, the most Linux's file systems take, saves; one more is too long (above).
        QTest::addRow("longest name")
            << "" << QString(83, u'表') + QStringLiteral("ab.csv") << false << QStringList();
    }
    void savesAtTheEdges()
    {
        QFETCH(QString, edge);
        QFETCH(QString, name);
        QFETCH(bool, stillALink);
        QFETCH(QStringList, elsewhere);
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QStringLiteral("表裏")));
        QTemporaryDir dir;
        QDir(dir.path()).mkdir(QStringLiteral("here"));
        QDir(dir.path()).mkdir(QStringLiteral("elsewhere"));
        const QString path = dir.filePath(QStringLiteral("here/") + name);
        if (edge.startsWith("read-only"))
            writeFile(path, edge.endsWith("long") ? QByteArray(2000, 'x') : QByteArray("old\n"));
        if (edge == "dangling")
            QVERIFY(QFile::link(QStringLiteral("../elsewhere/runs.csv"), path));
        if (edge == "dangling nowhere")
            QVERIFY(QFile::link(QStringLiteral("../gone/runs.csv"), path));
        if (edge == "link") {
            writeFile(dir.filePath(QStringLiteral("elsewhere/runs.csv")), "old\n");
            QVERIFY(QFile::link(QStringLiteral("../elsewhere/runs.csv"), path));
        }

        test::ModalAnswerer answer;
        bool saved = false;
        {
            std::unique_ptr<ReadOnlyFolder> readOnly;
            if (edge.startsWith("read-only")) {
                readOnly = std::make_unique<ReadOnlyFolder>(dir.filePath(QStringLiteral("here")));
                QVERIFY(readOnly->refusesNewFiles());
            }
            saved = saveRunsTo(path, *history_, form_.get());
        }
        QVERIFY2(saved, qPrintable(answer.text));
        QCOMPARE(answer.text, QString());
        QCOMPARE(readAll(path), frontBack);
        QCOMPARE(QFileInfo(path).isSymLink(), stillALink);
        QCOMPARE(entries(dir.filePath(QStringLiteral("here"))), QStringList { name });
        QCOMPARE(entries(dir.filePath(QStringLiteral("elsewhere"))), elsewhere);
    }

    // The user reads the messages in Japanese, with Japanese punctuation.
    void saysWhyInJapanese_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::addRow("written in place, and the disk full")
            << "read-only full"
            << "runs.csv"
            << QStringLiteral(
                   "このフォルダには新しいファイルを作れないため、ファイルにそのまま上書き"
                   "しようとしましたが、それもできませんでした：ディスクがいっぱいです。\n"
                   "元の内容に戻してあります。");
        QTest::addRow("name too long")
            << "" << QString(300, u'a')
            << QStringLiteral("名前が長すぎて、このフォルダには保存できません。短い名前にしてくだ"
                              "さい（日本語の文字は英字3文字分の長さになります）。");
    }
    void saysWhyInJapanese()
    {
        QFETCH(QString, failure);
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTranslator japanese;
        QVERIFY(japanese.load(QStringLiteral(":/i18n/morvane_ja.qm")));
        QCoreApplication::installTranslator(&japanese);
        const auto untranslate
            = qScopeGuard([&] { QCoreApplication::removeTranslator(&japanese); });
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QString(60, QChar(u'裏'))));
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        writeFile(dir.filePath(QStringLiteral("runs.csv")), "old\n");
        test::ModalAnswerer answer;
        {
            std::unique_ptr<ReadOnlyFolder> readOnly;
            std::unique_ptr<FileSizeLimit> limit;
            if (failure == "read-only full") {
                readOnly = std::make_unique<ReadOnlyFolder>(dir.path());
                QVERIFY(readOnly->refusesNewFiles());
                limit = std::make_unique<FileSizeLimit>(100);
            }
            QVERIFY(!saveRunsTo(path, *history_, form_.get()));
        }
        QCOMPARE(
            answer.text, QStringLiteral("実験を %1 に保存できませんでした：\n").arg(path) + reason);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("runs.csv"))), QByteArray("old\n"));
    }

    // Qt's dialog greys out Save for a name over the file system's limit and counts characters,
    // not bytes; here Save stays ready, says why the name cannot be, and keeps the dialog open.
    void tooLongNameInTheDialogGetsAMessage_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addRow("letters") << QString(300, u'a') + QStringLiteral(".csv");
        QTest::addRow("Japanese, few characters") << QString(100, u'表') + QStringLiteral(".csv");
    }
    void tooLongNameInTheDialogGetsAMessage()
    {
        QFETCH(QString, name);
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QStringLiteral("表裏")));
        QTemporaryDir dir;
        test::ModalAnswerer answer;
        bool typed = false;
        bool clicked = false;
        bool saveReady = false;
        bool shortened = false;
        bool clickedAgain = false;
        int waited = 0;
        QString message;
        const auto click = [](QAbstractButton* button) {
            QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
        };
        answer.answerDialog = [&](QDialog* dialog) {
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QAbstractButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
            if (!edit || !save || ++waited > 300) {
                dialog->reject();
            } else if (!typed) {
                static_cast<QFileDialog*>(dialog)->setDirectory(dir.path());
                edit->setText(name);
                saveReady = save->isEnabled(); // at once, not only by the time of the click
                typed = true;
            } else if (!clicked) {
                saveReady = saveReady && save->isEnabled();
                clicked = true;
                click(save);
            } else if (answer.text.isEmpty()) {
                // The message is still to come.
            } else if (!shortened) {
                message = answer.text;
                edit->setText(QStringLiteral("short.csv"));
                shortened = true;
            } else if (!clickedAgain) {
                clickedAgain = true;
                click(save);
            }
        };
        const bool saved = saveRuns(*history_, form_.get());
        QVERIFY(saveReady);
        QCOMPARE(message, nameTooLong);
        QVERIFY(saved);
        QCOMPARE(readAll(dir.filePath(QStringLiteral("short.csv"))), frontBack);
        QCOMPARE(entries(dir.path()), QStringList { QStringLiteral("short.csv") });
    }
};

MORVANE_TEST_MAIN(RunsFileTest)
#include "runs_file_test.moc"
