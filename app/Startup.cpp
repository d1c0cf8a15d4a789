#include "Startup.h"

#include "CommandLine.h"
#include "StartupEnvironment.h"
#include "StartupTrace.h"
#include "Translation.h"
#include "accessibility/AccessibleFactory.h"
#include "common/Fonts.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>
#ifdef _WIN32
#include "StartupWindows.h"
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace morvane {

namespace {

// False, with errno, when the text did not all reach the stream.
bool write(const QString& text, FILE* stream)
{
    errno = 0;
    if (!text.isEmpty() && std::fputs(text.toLocal8Bit().constData(), stream) == EOF)
        return false;
    return std::fflush(stream) == 0 && !std::ferror(stream);
}

#ifndef _WIN32
// A descriptor among 0 to 2 left closed by whoever started the program would be taken by the
// next file opened, the X connection for one, and a warning then written into it.
void openClosedStandardDescriptors()
{
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor) {
        if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free descriptor, which is this one: those below it are open by now.
        const int opened = ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != descriptor)
            ::close(opened);
    }
}

bool platformPluginInstalled(const QString& pattern)
{
    QStringList folders = qEnvironmentVariable("QT_PLUGIN_PATH").split(u':', Qt::SkipEmptyParts);
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    for (const QString& folder : folders) {
        if (!QDir(folder + QStringLiteral("/platforms"))
                 .entryList({ pattern }, QDir::Files)
                 .isEmpty())
            return true;
    }
    return false;
}

bool waylandPluginInstalled()
{
    return platformPluginInstalled(QStringLiteral("libqwayland-*.so"));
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

QString cannotConnectToX()
{
    return QCoreApplication::translate("Startup", "cannot connect to DISPLAY %1")
        .arg(qEnvironmentVariable("DISPLAY"));
}
#endif

// Qt's platform plugin connects to the display inside QApplication's constructor and, when it
// cannot, tells it over several lines and aborts. While the application is being made this holds
// what Qt says: a failure comes out as the program's own line, given beforehand, and its status;
// anything else is said as Qt would have said it, once the application stands. The program's
// only connection to the X server is then Qt's.
class PlatformOpening {
public:
    // No line: Qt tells a failure in its own words.
    explicit PlatformOpening(QString failureLine)
    {
        failureLine_ = std::move(failureLine);
        previous_ = qInstallMessageHandler(&PlatformOpening::hold);
    }
    ~PlatformOpening()
    {
        qInstallMessageHandler(previous_);
        const std::lock_guard lock(mutex_);
        for (const Held& message : held_)
            say(message);
        held_.clear();
    }
    PlatformOpening(const PlatformOpening&) = delete;
    PlatformOpening& operator=(const PlatformOpening&) = delete;

private:
    struct Held {
        QtMsgType type;
        QByteArray category;
        QString text;
    };

    static void say(const Held& message)
    {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previous_(message.type, context, message.text);
    }

    // Qt's threads may speak meanwhile too.
    static void hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        const std::lock_guard lock(mutex_);
        if (type == QtFatalMsg && !failureLine_.isEmpty()) {
            write(failureLine_, stderr);
            std::_Exit(EXIT_FAILURE);
        }
        held_.push_back({ type, QByteArray(context.category), text });
        if (type != QtFatalMsg)
            return;
        for (const Held& message : held_)
            say(message); // Qt aborts once the last has been said
    }

    static inline QString failureLine_;
    static inline QtMessageHandler previous_ = nullptr;
    static inline std::mutex mutex_;
    static inline std::vector<Held> held_;
};

#ifndef _WIN32
// Qt aborts with a long plugin story when no display is reachable; the reason given is empty
// when no platform is named, so that the caller can tell an unset DISPLAY apart. An X server
// named by DISPLAY counts as reachable here: Qt's connection finds out.
bool displayReachable(QString& reason)
{
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty()) {
        return !qEnvironmentVariableIsEmpty("DISPLAY")
            || (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && waylandPluginInstalled());
    }
    // Qt tries each of a list such as "wayland;xcb" in turn; options follow a colon.
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0);
        if (name == QLatin1String("xcb")) {
            if (!qEnvironmentVariableIsEmpty("DISPLAY"))
                return true;
            reason.clear();
        } else if (name.startsWith(QLatin1String("wayland"))) {
            if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && waylandPluginInstalled())
                return true;
        } else if (platformPluginInstalled(QStringLiteral("libq%1.so").arg(name))) {
            return true;
        } else {
            reason = QCoreApplication::translate("Startup", "no platform plugin '%1' is installed")
                         .arg(name);
        }
    }
    return false;
}

// Whether Qt would try the X server among its platforms.
bool xcbAmongPlatforms()
{
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return true;
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        if (entry.section(u':', 0, 0) == QLatin1String("xcb"))
            return true;
    }
    return false;
}
#endif

// Asking for a face would load one that no window uses; the database alone tells whether any
// face can write the table's Japanese. fontconfig registers its generic families even with no
// font files behind them, but for Latin only.
bool japaneseFaceInstalled()
{
    return !QFontDatabase::families(QFontDatabase::Japanese).isEmpty();
}

} // namespace

Program::Program()
    : form1_(switchableCues_, random_, clock_)
{
    form1_.setRunObserver(&history_);
    cues_.loadAtFirstPress();
}

std::unique_ptr<Program> startProgram(QString& error)
{
    installTranslations(*QCoreApplication::instance());
    MORVANE_TRACE("translation");
    if (!japaneseFaceInstalled()) {
        error = QCoreApplication::translate(
            "Startup", "morvane: no Japanese fonts are installed; install fonts-ipafont-gothic\n");
        return nullptr;
    }
    MORVANE_TRACE("Japanese fonts check");
    installFontSubstitutes();
    MORVANE_TRACE("font substitutes");
    installAccessibleFactory();
    MORVANE_TRACE("accessible factory");
    auto program = std::make_unique<Program>();
    MORVANE_TRACE("window built");
    MORVANE_TRACE_FIRST_FRAME(program->form1());
    program->form1().show();
    MORVANE_TRACE("shown");
    return program;
}

int programMain(int argc, char* argv[])
{
    openClosedStandardDescriptors();
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    // Every argument but the name is refused below, so Qt's own options never reach it.
    int qtArgc = 1;
    QString xFailure; // said should Qt's connection to the X server fail
    {
        // The texts before the windows speak the user's language too; a core application
        // carries the translation without opening a display.
        const QCoreApplication core(qtArgc, argv);
        MORVANE_TRACE("QCoreApplication");
        installTranslations(*QCoreApplication::instance());
        MORVANE_TRACE("translation for the command line");
        const CommandLineAnswer answer = parseCommandLine(arguments);
        // As coreutils do: an answer that could not be written is a failure, said on stderr.
        if (!write(answer.out, stdout)) {
            const int error = errno != 0 ? errno : EIO;
            write(QCoreApplication::translate("Startup", "morvane: write error: %1\n")
                      .arg(QString::fromLocal8Bit(std::strerror(error))),
                stderr);
            return 2;
        }
        write(answer.err, stderr);
        if (!answer.start)
            return answer.exitCode;
        MORVANE_TRACE("command line");
        skipMissingWaylandPlugin();
#ifndef _WIN32
        if (xcbAmongPlatforms() && !qEnvironmentVariableIsEmpty("DISPLAY"))
            xFailure = QCoreApplication::translate(
                "Startup", "morvane: no display to open a window on (%1)\n")
                           .arg(cannotConnectToX());
#endif
        QString unreachable;
        if (!displayReachable(unreachable)) {
            const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
            write(!unreachable.isEmpty() ? QCoreApplication::translate(
                      "Startup", "morvane: no display to open a window on (%1)\n")
                                               .arg(unreachable)
                    : wayland ? QCoreApplication::translate("Startup",
                          "morvane: no display to open a window on (DISPLAY is not set, "
                          "and Wayland needs the qt6-wayland package)\n")
                              : QCoreApplication::translate("Startup",
                                  "morvane: no display to open a window on (DISPLAY is not set)\n"),
                stderr);
            return EXIT_FAILURE;
        }
        MORVANE_TRACE("display check");
    }
    MORVANE_TRACE("QCoreApplication gone");
    prepareStartupEnvironment();
    MORVANE_TRACE("session-bus check");
    FontConfigPreload fonts; // read while QApplication connects to the display
    MORVANE_TRACE("font thread started");
    std::optional<PlatformOpening> opening(std::in_place, xFailure);
    QApplication app(qtArgc, argv);
    opening.reset();
    MORVANE_TRACE("QApplication");
    fonts.wait();
    MORVANE_TRACE("font thread joined");
    // Ties the windows to the desktop entry on Wayland, where the compositor knows them by it.
    QGuiApplication::setDesktopFileName(QStringLiteral("morvane"));
    QString error;
    std::unique_ptr<Program> program = startProgram(error);
    if (!program) {
        write(error, stderr);
        return EXIT_FAILURE;
    }
    const int code = QApplication::exec();
    program.reset(); // the windows, the journal synced, the sound: everything of the program's
    // Qt 6.4's Wayland client can deadlock tearing its display down: its event thread waits in
    // wl_display_read_events for a read that never completes, and the display's destructor
    // waits for that thread for ever, long after the windows are gone. Nothing of the program's
    // is left to close by now, so on Wayland the process ends without that teardown.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}

} // namespace morvane
