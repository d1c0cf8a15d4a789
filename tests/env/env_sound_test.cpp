/*
 * Presses Help and then Init in a real Form1 while "pinpon.wav" is missing, unreadable or unusual,
 * and checks that both take effect within two seconds. The rows share one temporary folder, made
 * the current directory before the first of them. Each row replaces the cue file, builds a new
 * control and window, and times just the two clicks and what follows them.
 */
#include "MMControl.h"
#include "RandomSource.h"
#include "ShownForm1.h"
#include "StalledReads.h"
#include "TimeOfDay.h"
#include "ToneFile.h"
#include "WidgetTestMain.h"
#include "help/Form2.h"
#include "main/Form1.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sndfile.h>
#include <sys/stat.h>

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// A LIST chunk whose sub-chunk claims nearly 4 GiB: libsndfile 1.2.0 loops on it for ever.
void writeHangingWave(const char* name)
{
    // Writes the lowest byte first, as RIFF wants: le(16000, 4) gives 80 3e 00 00.
    const auto le = [](std::uint32_t value, int size) {
        std::string bytes;
        for (int i = 0; i < size; ++i)
            bytes += static_cast<char>((value >> (8 * i)) & 0xff);
        return bytes;
    };
    // Only the inner size lies: it claims 4294967288 bytes where 32 follow. The LIST size written
    // below is the true 44.
    const std::string list = "INFOABCD" + le(0xfffffff8u, 4) + std::string(32, '\0');
    const std::string wave = "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4)
        + le(16000, 4) + le(2, 2) + le(16, 2) + "LIST" + le(list.size(), 4) + list + "data"
        + le(64, 4) + std::string(64, '\0');
    // The RIFF size counts from "WAVE" on, here 152 bytes, and leaves out the 8 bytes before it.
    std::ofstream(name, std::ios::binary) << "RIFF" << le(wave.size(), 4) << wave;
}

} // namespace

// The cue player's own tests feed it every kind of bad file; this one checks the wiring of the
// whole window: with a bad "pinpon.wav" in its folder, Init and Help still do their work at once.
class EnvSoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        fs::current_path(folder_.path().toStdString());
    }

    void badCueFileLeavesCommandsWorking_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("missing") << QStringLiteral("missing");
        QTest::addRow("named pipe that nobody writes") << QStringLiteral("pipe");
        QTest::addRow("folder") << QStringLiteral("folder");
        QTest::addRow("LIST chunk that hangs libsndfile") << QStringLiteral("hanging");
        QTest::addRow("reads that never return") << QStringLiteral("stalled");
        QTest::addRow("stereo at 192 kHz") << QStringLiteral("192k");
        QTest::addRow("8 channels at 192 kHz") << QStringLiteral("8ch");
    }

    void badCueFileLeavesCommandsWorking()
    {
        QFETCH(QString, kind);
        // Whatever the row before left must go first, or mkfifo() would fail on the existing name.
        // This removes a file, pipe or folder alike, and of a symlink only the link.
        fs::remove_all("pinpon.wav");
        if (kind == QLatin1String("pipe"))
            QCOMPARE(mkfifo("pinpon.wav", 0600), 0);
        else if (kind == QLatin1String("folder"))
            fs::create_directory("pinpon.wav");
        else if (kind == QLatin1String("hanging"))
            writeHangingWave("pinpon.wav");
        else if (kind == QLatin1String("192k"))
            test::writeToneFile(
                "pinpon.wav", 440.0, 3.0, { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 192000 });
        else if (kind == QLatin1String("8ch"))
            test::writeToneFile(
                "pinpon.wav", 440.0, 3.0, { SF_FORMAT_WAVEX | SF_FORMAT_PCM_16, 8, 192000 });
        std::optional<test::StalledReads> stalled;
        if (kind == QLatin1String("stalled")) {
            test::writeToneFile(
                "stalled.wav", 440.0, 3.0, { SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100 });
            fs::create_symlink("stalled.wav", "pinpon.wav");
            stalled.emplace();
        }

        MMControl control;
        MersenneRandom random;
        SystemTimeOfDay clock;
        // Declared last, the form is destroyed first, while the three objects passed to it still
        // exist.
        Form1 form(control, random, clock);
        QVERIFY(test::showWindow(form, test::Shown::Exposed));

        QElapsedTimer took;
        // Started after the window is up, so that opening it does not count. mouseClick() delivers
        // its events before it returns, so the results can be checked without waiting.
        took.start();
        QTest::mouseClick(form.findChild<QPushButton*>("Command6"), Qt::LeftButton);
        QVERIFY(form.helpWindow() && form.helpWindow()->isVisible());
        QTest::mouseClick(form.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        QVERIFY(form.findChild<QPushButton*>("Command4")->isEnabled());
        QVERIFY(!form.findChild<QLabel*>("coin(1)")->isHidden());
        qInfo("Help and Init with a %s cue file took %lld ms", qPrintable(kind), took.elapsed());
        // Being declared before control, stalled would otherwise outlive it. The time this reset
        // takes counts towards the limit too.
        stalled.reset();
        // A cue that blocked on its file would hold the window for as long as the file does.
        QVERIFY(took.elapsed() < 2000);
    }

private:
    QTemporaryDir folder_;
};

MORVANE_TEST_MAIN(EnvSoundTest)
#include "env_sound_test.moc"
