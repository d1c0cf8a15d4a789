#include "Fonts.h"
#include "Form1.h"
#include "MMControl.h"
#include "RandomSource.h"
#include "SoundCues.h"
#include "TimeOfDay.h"
#include "Translation.h"

#include <QApplication>
#include <QFontInfo>
#include <cstdio>
#include <cstdlib>

namespace {

// Qt aborts with a long plugin story when no display is reachable; say it in one line instead.
bool displayReachable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qgetenv("DISPLAY").isEmpty() || !qgetenv("WAYLAND_DISPLAY").isEmpty();
}

} // namespace

int main(int argc, char* argv[])
{
    if (!displayReachable()) {
        std::fputs("morvane: no display to open a window on (DISPLAY is not set)\n", stderr);
        return EXIT_FAILURE;
    }
    QApplication app(argc, argv);
    // fontconfig lists generic aliases even with no font files behind them, so ask for a face.
    if (QFontInfo(QFont()).family().isEmpty()) {
        std::fputs("morvane: no fonts are installed; install fonts-ipafont-gothic\n", stderr);
        return EXIT_FAILURE;
    }
    morvane::installFontSubstitutes();
    morvane::installTranslations(app);

    morvane::MMControl MMControl1;
    morvane::SoundCues cues(MMControl1);
    morvane::MersenneRandom random;
    morvane::SystemTimeOfDay clock;
    morvane::Form1 form1(cues, random, clock);
    form1.show();
    return app.exec();
}
