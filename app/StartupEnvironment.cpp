/*
 * Settles two things before the application connects to the display: where libdbus looks for the
 * session bus, and fontconfig's loading. The bus address is written only when none is set, no
 * socket stands at the usual place and no autolaunch record exists. Font loading runs on a thread
 * that wait() joins. programMain sets the environment before starting that thread, so it is not
 * changed while the thread may read it.
 */
#include "StartupEnvironment.h"

#include <QDir>
#include <QFile>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

QString userBusPath()
{
    // Without XDG_RUNTIME_DIR, user id 1000 gives /run/user/1000/bus.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return (runtime.isEmpty() ? QStringLiteral("/run/user/%1").arg(getuid()) : runtime)
        + QStringLiteral("/bus");
}

// D-Bus addresses escape every byte outside a small set as %XX.
QByteArray busAddressValue(const QByteArray& path)
{
    QByteArray escaped;
    for (const char c : path) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')
            || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '/' || c == '.' || c == '\\'
            || c == '*';
        // The cast keeps bytes above 127 from turning negative, and the padding keeps two digits:
        // byte 10 becomes %0a, a space %20.
        escaped += plain ? QByteArray(1, c)
                         : '%' + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
    }
    return escaped;
}

bool isSocket(const QString& path)
{
    struct stat info { };
    return stat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

QByteArray machineId(std::span<const char* const> files)
{
    for (const char* path : files) {
        QFile file(QString::fromLatin1(path));
        // The first file that opens decides, even when its first line is empty.
        if (file.open(QIODevice::ReadOnly))
            return file.readLine().trimmed();
    }
    return {};
}

// dbus-launch --autolaunch notes each bus it starts in ~/.dbus/session-bus/MACHINE-DISPLAY.
bool autolaunchedBusRecorded(std::span<const char* const> machineIdFiles)
{
    const QByteArray machine = machineId(machineIdFiles);
    if (machine.isEmpty())
        return true; // no machine id, so no record to read: leave libdbus to its own search
    const QDir records(QDir::homePath() + QStringLiteral("/.dbus/session-bus"));
    return !records.entryList({ QString::fromLatin1(machine) + QStringLiteral("-*") }, QDir::Files)
                .isEmpty();
}

} // namespace

void prepareStartupEnvironment(std::span<const char* const> machineIdFiles)
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    const QString userBus = userBusPath();
    if (isSocket(userBus) || autolaunchedBusRecorded(machineIdFiles))
        return;
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + busAddressValue(QFile::encodeName(userBus)));
}

FontConfigPreload::FontConfigPreload()
    : thread_([] { FcInit(); })
{
}

FontConfigPreload::~FontConfigPreload()
{
    wait();
}

void FontConfigPreload::wait()
{
    // A joined thread is no longer joinable, so the destructor's call after an explicit wait()
    // does nothing.
    if (thread_.joinable())
        thread_.join();
}

} // namespace morvane
