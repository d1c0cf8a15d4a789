#include "StartupWindows.h"

#include "StartupEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>

namespace morvane {

void openClosedStandardDescriptors() { }

void skipMissingWaylandPlugin() { }

bool displayReachable(QString& reason)
{
    const QString platforms = qEnvironmentVariable("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        return true;
    // The plugins Qt looks in: platforms/ beside the program, then Qt's own folder.
    const QStringList folders { QCoreApplication::applicationDirPath(),
        QLibraryInfo::path(QLibraryInfo::PluginsPath) };
    for (const QString& entry : platforms.split(u';', Qt::SkipEmptyParts)) {
        const QString name = entry.section(u':', 0, 0);
        for (const QString& folder : folders) {
            if (QDir(folder).exists(QStringLiteral("platforms/q%1.dll").arg(name)))
                return true;
        }
        reason = QCoreApplication::translate("Startup", "no platform plugin '%1' is installed")
                     .arg(name);
    }
    return false;
}

// Windows has no session bus to look for, and no fontconfig: Qt asks the system for the faces.
void prepareStartupEnvironment(std::span<const char* const>) { }

FontConfigPreload::FontConfigPreload() = default;

FontConfigPreload::~FontConfigPreload() = default;

void FontConfigPreload::wait() { }

} // namespace morvane
