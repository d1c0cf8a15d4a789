#include "Startup.h"

#include "AccessibleFactory.h"
#include "CommandLine.h"
#include "Fonts.h"
#include "StartupEnvironment.h"
#include "Translation.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <cstdio>
#include <cstdlib>

namespace morvane {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("Startup", text);
}

void write(const QString& text, FILE* stream)
{
    if (!text.isEmpty())
        std::fputs(text.toLocal8Bit().constData(), stream);
}

bool waylandPluginInstalled()
{
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({ QStringLiteral("libqwayland-*.so") }, QDir::Files)
                 .isEmpty())
            return true;
    }
    return false;
}

// On a Wayland session Qt asks for its Wayland plugin first and warns on every start when the
// plugin is not installed, before it falls back to XWayland; go to XWayland directly instead.
void skipMissingWaylandPlugin()
{
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || qEnvironmentVariableIsEmpty("DISPLAY"))
        return;
    if (qgetenv("XDG_SESSION_TYPE") != "wayland" && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return;
    if (!waylandPluginInstalled())
        qputenv("QT_QPA_PLATFORM", "xcb");
}

// Qt aborts with a long plugin story when no display is reachable; say it in one line instead.
bool displayReachable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb") && !platform.startsWith("wayland"))
        return true;
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && waylandPluginInstalled());
}

// Asking for a face would load one that no window uses; the database alone tells whether any
// face can write the table's Japanese. fontconfig registers its generic families even with no
// font files behind them, but for Latin only.
bool japaneseFaceInstalled()
{
    return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

} // namespace

Program::Program()
    : cues_(MMControl1_)
    , form1_(cues_, random_, clock_)
{
}

std::unique_ptr<Program> startProgram(QString& error)
{
    if (!japaneseFaceInstalled()) {
        error = tr("morvane: no Japanese fonts are installed; install fonts-ipafont-gothic\n");
        return nullptr;
    }
    installFontSubstitutes();
    installTranslations(*QCoreApplication::instance());
    installAccessibleFactory();
    auto program = std::make_unique<Program>();
    program->form1().show();
    return program;
}

int programMain(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineAnswer answer = parseCommandLine(arguments);
    write(answer.out, stdout);
    write(answer.err, stderr);
    if (!answer.start)
        return answer.exitCode;

    skipMissingWaylandPlugin();
    if (!displayReachable()) {
        const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
        write(wayland ? tr("morvane: no display to open a window on (DISPLAY is not set, and "
                           "Wayland needs the qt6-wayland package)\n")
                      : tr("morvane: no display to open a window on (DISPLAY is not set)\n"),
            stderr);
        return EXIT_FAILURE;
    }
    // Every argument but the name was refused above, so Qt's own options never reach it.
    int qtArgc = 1;
    prepareStartupEnvironment();
    QApplication app(qtArgc, argv);
    // Ties the windows to the desktop entry on Wayland, where the compositor knows them by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("morvane"));
    QString error;
    const std::unique_ptr<Program> program = startProgram(error);
    if (!program) {
        write(error, stderr);
        return EXIT_FAILURE;
    }
    return QApplication::exec();
}

} // namespace morvane
