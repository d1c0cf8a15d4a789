// The floor for any window: a bare QWidget of the main window's size, built alone against Qt
// Widgets and nothing else, started by bench/exec_bench as the program is.
#include "StartupTrace.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    MORVANE_TRACE("main");
    QApplication app(argc, argv);
    MORVANE_TRACE("QApplication");
    QWidget window;
    window.resize(698, 579); // the main window's client area, 10470 x 8685 twips
    MORVANE_TRACE("window built");
    MORVANE_TRACE_FIRST_FRAME(window);
    window.show();
    MORVANE_TRACE("shown");
    return QApplication::exec();
}
