#include "ModalAnswerer.h"
#include "RunsFile.h"
#include "ShownForm1.h"

#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/resource.h>

using namespace morvane;

namespace {

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Lets no file grow beyond `bytes` while it lives: the write fails as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &saved_); }

private:
    rlimit saved_ {};
};

} // namespace

class RunsFileTest : public QObject, protected test::ShownForm1 {
    Q_OBJECT

private slots:
    void initTestCase() { installFontSubstitutes(); }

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
                       "Run,Number of times,Front or Back,Number of change\r\n"
                       "1,1,表,1\r\n"
                       "1,2,裏,0\r\n"
                       "1,3,裏,-1\r\n"
                       "2,1,裏,-1\r\n"
                       "2,2,表,0\r\n"));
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
        QTest::addRow("disk full") << "full";
        QTest::addRow("name is a folder") << "folder";
        QTest::addRow("folder missing") << "missing";
    }
    void failedSaveLeavesTheOldFile()
    {
        QFETCH(QString, failure);
        openForm1OnVirtualClock();
        QVERIFY(playFaces(QString(60, QChar(u'裏'))));
        QTemporaryDir dir;
        QString path = dir.filePath(QStringLiteral("runs.csv"));
        const QByteArray old("an earlier file, kept\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        if (failure == "folder") {
            path = dir.filePath(QStringLiteral("folder.csv"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
        } else if (failure == "missing") {
            path = dir.filePath(QStringLiteral("gone/runs.csv"));
        }
        const QStringList before
            = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

        test::ModalAnswerer answer;
        bool saved = true;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (failure == "full")
                limit = std::make_unique<FileSizeLimit>(100);
            saved = saveRunsTo(path, *history_, form_.get());
        }
        QVERIFY(!saved);
        QVERIFY2(answer.text.startsWith(QStringLiteral("The runs could not be saved to")),
            qPrintable(answer.text));
        // And why, in the user's words: a full disk is named as one.
        if (failure == "full")
            QVERIFY2(
                answer.text.endsWith(QStringLiteral("The disk is full.")), qPrintable(answer.text));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("runs.csv"))), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    }
};

QTEST_MAIN(RunsFileTest)
#include "runs_file_test.moc"
