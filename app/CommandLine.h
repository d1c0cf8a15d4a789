#pragma once

#include <QString>
#include <QStringList>

namespace morvane {

// What the command line asks the program to do. The program takes no options of its own beyond
// --help and --version; everything else, Qt's own options included, is refused, so that nothing
// typed after the name can change the windows.
struct CommandLineAnswer {
    bool start = true; // open the windows; otherwise exit with exitCode
    int exitCode = 0;
    QString out; // for stdout
    QString err; // for stderr
};

// Needs no QCoreApplication: it runs before any display is opened.
CommandLineAnswer parseCommandLine(const QStringList& arguments);

} // namespace morvane
