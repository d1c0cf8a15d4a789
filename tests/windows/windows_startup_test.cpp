// The Windows forms of the module loader and the display check, run under wine: the modules are
// linked in and found by name, as the program's start and its Print ask for them.
#include "MediaControl.h"
#include "ModuleCues.h"
#include "Modules.h"
#include "StartupWindows.h"
#include "Translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

using namespace morvane;

class WindowsStartupTest : public QObject {
    Q_OBJECT

private slots:
    void init() { setModuleFolder({}); }

    // Beside the program, where a Windows module would be: the path says where it is looked for
    // in an error the user reads.
    void modulePathIsBesideTheProgram()
    {
        QCOMPARE(modulePath(QStringLiteral("morvane_print")),
            QCoreApplication::applicationDirPath() + QStringLiteral("/morvane_print.dll"));
        setModuleFolder(QStringLiteral("C:/elsewhere"));
        QCOMPARE(modulePath(QStringLiteral("morvane_sound")),
            QStringLiteral("C:/elsewhere/morvane_sound.dll"));
    }

    void entryPoints_data()
    {
        QTest::addColumn<QString>("module");
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<bool>("found");
        QTest::addRow("sound") << "morvane_sound" << QByteArray("morvane_sound_control") << true;
        QTest::addRow("print") << "morvane_print" << QByteArray("morvane_print") << true;
        QTest::addRow("sound's entry asked of print")
            << "morvane_print" << QByteArray("morvane_sound_control") << false;
        QTest::addRow("print's entry asked of sound")
            << "morvane_sound" << QByteArray("morvane_print") << false;
        QTest::addRow("no such module") << "morvane_chart" << QByteArray("morvane_print") << false;
        QTest::addRow("no such entry") << "morvane_print" << QByteArray("morvane_prin") << false;
    }
    void entryPoints()
    {
        QFETCH(QString, module);
        QFETCH(QByteArray, symbol);
        QFETCH(bool, found);
        QString error;
        const QFunctionPointer function = moduleFunction(module, symbol.constData(), &error);
        QCOMPARE(function != nullptr, found);
        if (found) {
            QVERIFY(error.isEmpty());
            // Looked up again, or by the file's full path, the entry is the same one.
            QCOMPARE(reinterpret_cast<quintptr>(
                         moduleFileFunction(modulePath(module), symbol.constData(), nullptr)),
                reinterpret_cast<quintptr>(function));
        } else {
            const QString path = QDir::toNativeSeparators(
                QCoreApplication::applicationDirPath() + "/" + module + ".dll");
            QCOMPARE(error,
                QStringLiteral("%1 has no entry point %2.").arg(path, QString::fromLatin1(symbol)));
        }
    }

    // What the program's start does with the sound module: loaded on a thread of its own, the
    // control handed over, a cue then played without a word on stderr.
    void cuesGetTheLinkedControl()
    {
        ModuleCues cues;
        QVERIFY(!cues.loaded());
        cues.load();
        QTRY_VERIFY_WITH_TIMEOUT(cues.loaded(), 10000);
        cues.playCue("no-such-cue.wav"); // a missing file stays silent and harmless
        QVERIFY(cues.loaded());
    }

    void displayReachable_data()
    {
        QTest::addColumn<QString>("platforms");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("reason");
        QTest::addRow("none named") << "" << true << "";
        QTest::addRow("offscreen") << "offscreen" << true << "";
        QTest::addRow("with options") << "offscreen:fontengine=freetype" << true << "";
        QTest::addRow("missing") << "nonesuch" << false
                                 << "no platform plugin 'nonesuch' is installed";
        QTest::addRow("missing then offscreen") << "nonesuch;offscreen" << true << "";
        QTest::addRow("Linux's") << "xcb" << false << "no platform plugin 'xcb' is installed";
    }
    void displayReachable()
    {
        QFETCH(QString, platforms);
        QFETCH(bool, reachable);
        QFETCH(QString, reason);
        const QByteArray saved = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", platforms.toUtf8());
        QString said;
        const bool answer = morvane::displayReachable(said);
        qputenv("QT_QPA_PLATFORM", saved);
        QCOMPARE(answer, reachable);
        if (!reachable)
            QCOMPARE(said, reason);
    }

    // Last: the Japanese translation stays installed.
    void reasonIsInTheUsersLanguage()
    {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        QVERIFY(installTranslations(*QCoreApplication::instance()));
        qputenv("QT_QPA_PLATFORM", "nonesuch");
        QString said;
        QVERIFY(!morvane::displayReachable(said));
        qunsetenv("QT_QPA_PLATFORM");
        QCOMPARE(said,
            QStringLiteral("プラットフォームプラグイン「nonesuch」がインストールされていません"));
    }
};

QTEST_GUILESS_MAIN(WindowsStartupTest)
#include "windows_startup_test.moc"
