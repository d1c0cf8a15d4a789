#include "ModuleCues.h"
#include "Modules.h"
#include "Startup.h"
#include "StartupEnvironment.h"
#include "common/Fonts.h"
#include "help/Form2.h"
#include "main/TallyTable.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace morvane;

namespace {

bool soundLibrariesMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    const QByteArray mapped = maps.readAll();
    return mapped.contains("libsndfile") && mapped.contains("libpulse");
}

// Notes whether the sound libraries were mapped when the watched window got its first paint.
class FirstPaintProbe : public QObject {
public:
    std::optional<bool> mappedAtFirstPaint;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !mappedAtFirstPaint)
            mappedAtFirstPaint = soundLibrariesMapped();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Runs the start-up exactly as main does, so that a step main leaves out shows here.
class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void startsTheMainWindowWithTheDesignFaceStandIns()
    {
        QVERIFY2(QFont::substitutes(designFamily()).isEmpty(), "test must start unsubstituted");
        // A Japanese user, so that the start-up's translation step shows in the window title.
        QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
        setModuleFolder(QStringLiteral(MORVANE_MODULE_OUTPUT_DIR));
        QVERIFY(!soundLibrariesMapped());
        QString error;
        const std::unique_ptr<Program> program = startProgram(error);
        QVERIFY2(program, qPrintable(error));
        QVERIFY(error.isEmpty());
        FirstPaintProbe probe;
        program->form1().installEventFilter(&probe);

        // Qt keeps substitutes in lower case.
        QCOMPARE(QFont::substitutes(designFamily()).value(0), QStringLiteral("ipapgothic"));
        Form1& form1 = program->form1();
        QVERIFY(form1.isVisible());
        QCOMPARE(
            form1.windowTitle(), QStringLiteral("Morvane 1 （コイン投げによるシミュレーション）"));
        QVERIFY(QTest::qWaitForWindowExposed(&form1));
        // The sound player's libraries cost the start nothing, nor a program left alone: the
        // module comes at the user's first press, here one on the title strip, which does
        // nothing else.
        QTRY_VERIFY(probe.mappedAtFirstPaint.has_value());
        QCOMPARE(*probe.mappedAtFirstPaint, false);
        QCoreApplication::processEvents();
        QVERIFY(!soundLibrariesMapped());
        QTest::mousePress(&form1, Qt::LeftButton, {}, QPoint(300, 12));
        QTest::mouseRelease(&form1, Qt::LeftButton, {}, QPoint(300, 12));
        QTRY_VERIFY(soundLibrariesMapped());
        const TallyCell* cell = form1.findChild<TallyTable*>()->cell(QStringLiteral("Labme(1)"));
        QVERIFY(cell);
        const QFontInfo face(cell->font);
        QVERIFY2(QFontMetrics(cell->font).inFont(QChar(u'表')), qPrintable(face.family()));

        // The main window's handlers are wired: Help opens the help window.
        auto* help = form1.findChild<QPushButton*>(QStringLiteral("Command6"));
        QVERIFY(help);
        help->click();
        QTRY_VERIFY(form1.helpWindow() && form1.helpWindow()->isVisible());
    }

    // A start that ends before the fonts were waited for (the application could not be made)
    // ends with the font thread joined, not with std::terminate.
    void theFontThreadIsJoinedWhenLeftUnwaited()
    {
        {
            const FontConfigPreload preload;
        }
        FontConfigPreload waited;
        waited.wait();
        waited.wait();
    }

    // Without its sound module the program starts, plays its cues silently and says once
    // why there is no sound, as with no sound server.
    void runsSilentlyWithoutTheSoundModule()
    {
        QTemporaryDir empty;
        setModuleFolder(empty.path());
        ModuleCues cues;
        cues.playCue("pinpon.wav");
        QTRY_VERIFY(!cues.loading());
        QVERIFY(!cues.loaded());
        setModuleFolder(QStringLiteral(MORVANE_MODULE_OUTPUT_DIR));
        cues.load();
        cues.playCue("pinpon.wav");
        QVERIFY2(!cues.loading() && !cues.loaded(), "tried once, never again");
        ModuleCues found;
        found.playCue("pinpon.wav");
        QTRY_VERIFY(found.loaded());
    }
};

QTEST_MAIN(StartupTest)
#include "program_startup_test.moc"
