// Saves pictures of the main window in a few states reached through its view operations, each
// drawn incrementally on screen as a run would draw it, to compare two builds pixel by pixel.
// The user's language applies as in the program (LANG=ja_JP.UTF-8 for Japanese); the help
// window is saved after the run, and the main window grown to two larger sizes last.
// Usage: form1_states OUTPUT_FOLDER   (on xcb the pictures are read back from the screen)
#include "RandomSource.h"
#include "SilentCues.h"
#include "TimeOfDay.h"
#include "Translation.h"
#include "common/Fonts.h"
#include "help/Form2.h"
#include "main/Form1.h"

#include <QApplication>
#include <QDir>
#include <QScreen>
#include <QTest>
#include <QWindow>
#include <cstdio>
#include <functional>

namespace {

using morvane::Button;
using morvane::Form1;

void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

void flip(Form1& form, int from, int to)
{
    form.setCoinVisible(from, false);
    form.setCoinVisible(to, true);
    settle();
}

void toss(Form1& form, int k, int face, int balance)
{
    form.setCoinVisible(1, false);
    form.setCoinVisible(2, false);
    form.setLabmeForeColor(k, face == 1 ? morvane::lightBlue : morvane::lightRed);
    form.setTmCaption(k, std::to_string(balance));
    form.setLabmeCaption(k, face == 1 ? "表" : "裏");
    form.setCoinVisible(face, true);
    settle();
}

void running(Form1& form)
{
    for (int k = 1; k <= 6; ++k)
        form.setButtonEnabled(static_cast<Button>(k), k == 1 || k == 5);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fputs("usage: form1_states OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    morvane::installFontSubstitutes();
    morvane::installTranslations(app);
    morvane::SilentCues cues;
    morvane::MersenneRandom random;
    morvane::SystemTimeOfDay clock;
    Form1 form(cues, random, clock);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    settle();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const bool onScreen = QGuiApplication::platformName() == QLatin1String("xcb");
    auto saveWindow = [&](QWidget& window, const char* name) {
        settle();
        const QPixmap picture = onScreen
            ? window.windowHandle()->screen()->grabWindow(window.winId())
            : window.grab();
        picture.save(out.filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    };
    auto save = [&](const char* name) { saveWindow(form, name); };

    save("1-fresh");
    running(form);
    flip(form, 1, 2);
    save("2-spinning-back");
    flip(form, 2, 1);
    flip(form, 1, 2);
    flip(form, 2, 1);
    save("3-spinning-front");
    int balance = 0;
    for (int k = 1; k <= 29; ++k) {
        const int face = (k * 7 % 3) == 0 ? 2 : 1;
        balance += face == 1 ? 1 : -1;
        toss(form, k, face, balance);
    }
    save("4-after-29-tosses");
    flip(form, 1, 2);
    flip(form, 2, 1);
    toss(form, 30, 2, balance - 1);
    save("5-toss-30-back");
    for (int k = 31; k <= 100; ++k) {
        const int face = (k % 4) == 0 ? 1 : 2;
        balance += face == 1 ? 1 : -1;
        toss(form, k, face, balance);
    }
    for (int k = 1; k <= 6; ++k)
        form.setButtonEnabled(static_cast<Button>(k), k == 2 || k == 3);
    save("6-complete");
    form.showHelpWindow();
    if (!QTest::qWaitForWindowExposed(form.helpWindow()))
        return 1;
    saveWindow(*form.helpWindow(), "7-help");
    // Grown as on a projector: every cell placed, bordered and fitted anew for the scale.
    form.helpWindow()->hide();
    const QSize designed = form.size();
    struct Grown {
        QSize size;
        const char* name;
    };
    for (const Grown& grown :
        { Grown { designed * 3 / 2, "8-grown-1.5x" }, Grown { QSize(1000, 777), "9-grown-odd" } }) {
        form.resize(grown.size);
        if (!QTest::qWaitFor([&] { return form.size() == grown.size; }))
            return 1;
        save(grown.name);
    }
    return 0;
}
