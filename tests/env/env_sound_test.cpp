#include "Fonts.h"
#include "Form1.h"
#include "Form2.h"
#include "MMControl.h"
#include "RandomSource.h"
#include "ShownForm1.h"
#include "SoundCues.h"
#include "TimeOfDay.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <filesystem>
#include <sys/stat.h>

using namespace morvane;
namespace fs = std::filesystem;

// The cue player's own tests feed it every kind of bad file; this one checks the wiring of the
// whole window: with a bad "pinpon.wav" in its folder, Init and Help still do their work at once.
class EnvSoundTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        installFontSubstitutes();
        QVERIFY(folder_.isValid());
        fs::current_path(folder_.path().toStdString());
    }

    void badCueFileLeavesCommandsWorking_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addRow("missing") << QStringLiteral("missing");
        QTest::addRow("named pipe that nobody writes") << QStringLiteral("pipe");
        QTest::addRow("folder") << QStringLiteral("folder");
    }

    void badCueFileLeavesCommandsWorking()
    {
        QFETCH(QString, kind);
        fs::remove_all("pinpon.wav");
        if (kind == QLatin1String("pipe"))
            QCOMPARE(mkfifo("pinpon.wav", 0600), 0);
        else if (kind == QLatin1String("folder"))
            fs::create_directory("pinpon.wav");

        MMControl control;
        SoundCues cues(control);
        MersenneRandom random;
        SystemTimeOfDay clock;
        Form1 form(cues, random, clock);
        QVERIFY(test::showWindow(form, test::Shown::Exposed));

        QElapsedTimer took;
        took.start();
        QTest::mouseClick(form.findChild<QPushButton*>("Command6"), Qt::LeftButton);
        QVERIFY(form.helpWindow() && form.helpWindow()->isVisible());
        QTest::mouseClick(form.findChild<QPushButton*>("Command2"), Qt::LeftButton);
        QVERIFY(form.findChild<QPushButton*>("Command4")->isEnabled());
        QVERIFY(!form.findChild<QLabel*>("coin(1)")->isHidden());
        qInfo("Help and Init with a %s cue file took %lld ms", qPrintable(kind), took.elapsed());
        // A cue that blocked on its file would hold the window for as long as the file does.
        QVERIFY(took.elapsed() < 2000);
    }

private:
    QTemporaryDir folder_;
};

QTEST_MAIN(EnvSoundTest)
#include "env_sound_test.moc"
