// The program's cues while its sound module is on its way, missing or damaged, with a module
// that writes down the settings it is given (modules/RecordingControl.cpp), a fresh copy of it
// per test so that each test loads a module of its own.
#include "ModuleCues.h"
#include "Modules.h"
#include "StalledOpen.h"
#include "Translation.h"

#include <QElapsedTimer>
#include <QEnterEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <atomic>
#include <csignal>
#include <dlfcn.h>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

using namespace morvane;

namespace {

// Everything written on stderr while it exists.
class CapturedStderr {
public:
    CapturedStderr()
    {
        std::fflush(stderr);
        saved_ = ::dup(STDERR_FILENO);
        if (file_.open())
            ::dup2(file_.handle(), STDERR_FILENO);
    }
    ~CapturedStderr()
    {
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    QString text()
    {
        std::fflush(stderr);
        QFile written(file_.fileName());
        return written.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(written.readAll())
                                                 : QString();
    }

private:
    QTemporaryFile file_;
    int saved_ = -1;
};

// The five settings of a cue, as MMControl1 is given them.
QStringList cue(const QString& fileName)
{
    return { QStringLiteral("Command=Stop"), QStringLiteral("Command=Close"),
        QStringLiteral("FileName=") + fileName, QStringLiteral("Command=Open"),
        QStringLiteral("Command=Sound") };
}

const QStringList made { QStringLiteral("made") };

// Counts the user's thread's timer ticks, and the longest gap between two.
class Ticks : public QObject {
public:
    Ticks()
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            longestMs_ = std::max(longestMs_, since_.restart());
            ++count_;
        });
        since_.start();
        timer_.start(10);
    }
    int count() const { return count_; }
    qint64 longestMs() const { return longestMs_; }

private:
    QTimer timer_;
    QElapsedTimer since_;
    int count_ = 0;
    qint64 longestMs_ = 0;
};

} // namespace

class ModuleCuesTest : public QObject {
    Q_OBJECT

private:
    std::optional<QTemporaryDir> folder_;
    QString module_;

    // A function of this test's copy of the recording module, null while it is not loaded.
    void* found(const char* symbol)
    {
        void* module = dlopen(QFile::encodeName(module_).constData(), RTLD_NOW | RTLD_NOLOAD);
        if (module == nullptr)
            return nullptr;
        void* function = dlsym(module, symbol);
        dlclose(module);
        return function;
    }

    // What the module's controls were told.
    QStringList recorded()
    {
        using Recorded = const std::vector<std::string>* (*)();
        const auto settings = reinterpret_cast<Recorded>(found("morvane_recorded_settings"));
        if (!settings)
            return { QStringLiteral("module not loaded") };
        QStringList list;
        for (const std::string& setting : *settings())
            list << QString::fromStdString(setting);
        return list;
    }

    long loadingThread()
    {
        using Thread = long (*)();
        const auto thread = reinterpret_cast<Thread>(found("morvane_loading_thread"));
        return thread ? thread() : 0;
    }

private slots:
    void init()
    {
        // A folder of its own each time: the loader knows a module by its path.
        folder_.emplace();
        QVERIFY(folder_->isValid());
        module_ = folder_->filePath(QStringLiteral("morvane_sound.so"));
        QVERIFY(QFile::copy(QStringLiteral(MORVANE_RECORDING_MODULE), module_));
        setModuleFolder(folder_->path());
    }
    void cleanup() { setModuleFolder(QString()); }

    // A cue asked for while the module is on its way (Init pressed as the window shows) sounds
    // once it is there: the latest of them, which would have cut off the others. Meanwhile the
    // user's thread goes on handling its events.
    void theLatestCueAskedForMeanwhileSoundsOnceTheModuleIsThere()
    {
        test::StalledOpen stall(QFile::encodeName(module_).toStdString());
        QVERIFY2(stall.leased(), "no lease on the module copy");
        ModuleCues cues;
        cues.playCue("pinpon.wav");
        QTRY_VERIFY(test::StalledOpen::broken());
        cues.playCue("endpinpon.wav");
        QVERIFY(cues.loading());
        const Ticks ticks;
        QTRY_VERIFY(ticks.count() >= 20);
        QVERIFY2(ticks.longestMs() < 200, qPrintable(QString::number(ticks.longestMs())));
        QVERIFY(cues.loading());
        QVERIFY(!cues.loaded());
        stall.release();
        QTRY_VERIFY(cues.loaded());
        QCOMPARE(recorded(), made + cue(QStringLiteral("endpinpon.wav")));
        QVERIFY(loadingThread() != 0);
        QVERIFY2(loadingThread() != syscall(SYS_gettid), "loaded on the user's thread");

        // Once the module is there, each cue goes straight to it.
        cues.playCue("pinpon.wav");
        QCOMPARE(recorded(),
            made + cue(QStringLiteral("endpinpon.wav")) + cue(QStringLiteral("pinpon.wav")));
    }

    // The module comes only when asked for: by a cue, or by load().
    void loadsWhenFirstAskedFor()
    {
        ModuleCues cues;
        QVERIFY(!cues.loading());
        QVERIFY(!found("morvane_sound_control"));
        cues.load();
        QTRY_VERIFY(cues.loaded());
        QCOMPARE(recorded(), made);
        cues.playCue("pinpon.wav");
        QCOMPARE(recorded(), made + cue(QStringLiteral("pinpon.wav")));
    }

    void loadsAtTheFirstPress_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("loads");
        QTest::newRow("key press") << int(QEvent::KeyPress) << true;
        QTest::newRow("mouse button press") << int(QEvent::MouseButtonPress) << true;
        QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << true;
        QTest::newRow("key release") << int(QEvent::KeyRelease) << false;
        QTest::newRow("mouse move") << int(QEvent::MouseMove) << false;
        QTest::newRow("pointer entering") << int(QEvent::Enter) << false;
    }

    // The program's cues all come from clicks, so the module is asked for at the first press
    // anywhere in the application, before the click that ends it; a pointer passing over a
    // window, or a release, brings nothing.
    void loadsAtTheFirstPress()
    {
        QFETCH(int, type);
        QFETCH(bool, loads);
        ModuleCues cues;
        cues.loadAtFirstPress();
        QObject anywhere;
        const auto send = [&anywhere](QEvent::Type eventType) {
            const QPointF at(3, 4);
            if (eventType == QEvent::KeyPress || eventType == QEvent::KeyRelease) {
                QKeyEvent event(eventType, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
                QCoreApplication::sendEvent(&anywhere, &event);
            } else if (eventType == QEvent::Enter) {
                QEnterEvent event(at, at, at);
                QCoreApplication::sendEvent(&anywhere, &event);
            } else {
                QMouseEvent event(eventType, at, at, Qt::LeftButton,
                    eventType == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&anywhere, &event);
            }
        };
        send(QEvent::Type(type));
        QCOMPARE(cues.loading() || cues.loaded(), loads);
        if (!loads) {
            QVERIFY(!found("morvane_sound_control"));
            return;
        }
        // The click's cue, asked for while the module is on its way, sounds once, when it is there.
        cues.playCue("pinpon.wav");
        QTRY_VERIFY(cues.loaded());
        QCOMPARE(recorded(), made + cue(QStringLiteral("pinpon.wav")));
        // Later presses ask for nothing more, and no later event passes through a watcher.
        send(QEvent::Type(type));
        QCOMPARE(recorded(), made + cue(QStringLiteral("pinpon.wav")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(cues.children().isEmpty());
    }

    // Cues gone while the module is on its way: the control made for them is dropped on its
    // own thread, and nothing reaches the cues that are no more.
    void cuesGoneBeforeTheModuleCame()
    {
        test::StalledOpen stall(QFile::encodeName(module_).toStdString());
        QVERIFY(stall.leased());
        auto cues = std::make_unique<ModuleCues>();
        cues->playCue("pinpon.wav");
        QTRY_VERIFY(test::StalledOpen::broken());
        cues.reset();
        stall.release();
        QTRY_COMPARE(recorded(), made + QStringList { QStringLiteral("gone") });
    }

    void aModuleThatCannotServeLeavesTheCuesSilent_data()
    {
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral(" is missing.");
        QTest::newRow("cut to 5000 bytes") << QStringLiteral(
            "cut") << QStringLiteral(" is cut short: its headers reach past its end.");
        QTest::newRow("named pipe")
            << QStringLiteral("pipe") << QStringLiteral(" is not a regular file.");
        QTest::newRow("folder") << QStringLiteral("folder")
                                << QStringLiteral(" is not a regular file.");
        QTest::newRow("not a module")
            << QStringLiteral("text") << QStringLiteral(" is not an ELF module for this system.");
    }

    // A damaged module says why in the line of a missing one, once; every cue stays silent and
    // the program goes on.
    void aModuleThatCannotServeLeavesTheCuesSilent()
    {
        QFETCH(QString, make);
        QFETCH(QString, reason);
        QVERIFY(QFile::remove(module_));
        const QByteArray name = QFile::encodeName(module_);
        if (make == QLatin1String("cut")) {
            QVERIFY(QFile::copy(QStringLiteral(MORVANE_RECORDING_MODULE), module_));
            QVERIFY(QFile::resize(module_, 5000));
        } else if (make == QLatin1String("pipe")) {
            QCOMPARE(mkfifo(name.constData(), 0600), 0);
        } else if (make == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(module_));
        } else if (make == QLatin1String("text")) {
            QFile text(module_);
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("not a module\n");
        }
        CapturedStderr err;
        ModuleCues cues;
        cues.playCue("pinpon.wav");
        QTRY_VERIFY(!cues.loading());
        QVERIFY(!cues.loaded());
        cues.playCue("endpinpon.wav");
        cues.load();
        QVERIFY(!cues.loading());
        QCOMPARE(err.text(), QStringLiteral("morvane: no sound: ") + module_ + reason + u'\n');
    }

    // In the user's language, as everything else the program says. Last: the translation stays.
    void saysWhyInTheUsersLanguage()
    {
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        QVERIFY(installTranslations(*qApp));
        QVERIFY(QFile::remove(module_));
        CapturedStderr err;
        ModuleCues cues;
        cues.playCue("pinpon.wav");
        QTRY_VERIFY(!cues.loading());
        QCOMPARE(err.text(),
            QStringLiteral("morvane: 音が出せません：") + module_
                + QStringLiteral(" がありません。\n"));
    }
};

QTEST_MAIN(ModuleCuesTest)
#include "module_cues_test.moc"
