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

// Runs before any display is opened; its texts are translated by whatever translator the
// QCoreApplication of the moment carries.
CommandLineAnswer parseCommandLine(const QStringList& arguments);

} // namespace morvane
