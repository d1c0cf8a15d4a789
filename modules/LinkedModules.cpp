// The modules on Windows: linked into the program, each entry point found by its module's name.
// A Windows program maps its DLLs when it starts unless each is loaded by hand, and the ones the
// modules need (Qt's print support, the system's sound) cost nothing like libpulse and libsndfile
// do on Linux; one program file with its DLLs beside it is also what a teacher copies.
#include "Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <array>
#include <utility>

// The entry points of the linked modules, the same as the Linux modules export.
namespace morvane {
class MediaControl;
struct PrintJob;
} // namespace morvane
extern "C" morvane::MediaControl* morvane_sound_control();
extern "C" bool morvane_print(const morvane::PrintJob& job);

namespace morvane {

namespace {

QString& chosenFolder()
{
    static QString folder;
    return folder;
}

struct LinkedEntry {
    const char* module;
    const char* symbol;
    QFunctionPointer function;
};

const std::array<LinkedEntry, 2> linkedEntries { {
    { "morvane_sound", "morvane_sound_control",
        reinterpret_cast<QFunctionPointer>(&morvane_sound_control) },
    { "morvane_print", "morvane_print", reinterpret_cast<QFunctionPointer>(&morvane_print) },
} };

} // namespace

QString moduleFolder()
{
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    return QCoreApplication::applicationDirPath();
}

void setModuleFolder(const QString& folder)
{
    chosenFolder() = folder;
}

QString modulePath(const QString& name)
{
    return QDir(moduleFolder()).filePath(name + QStringLiteral(".dll"));
}

QFunctionPointer moduleFileFunction(const QString& path, const char* symbol, QString* error)
{
    const QString name = QFileInfo(path).completeBaseName();
    for (const LinkedEntry& entry : linkedEntries) {
        if (name == QLatin1String(entry.module) && qstrcmp(symbol, entry.symbol) == 0)
            return entry.function;
    }
    if (error) {
        *error = QCoreApplication::translate("Modules", "%1 has no entry point %2.")
                     .arg(QDir::toNativeSeparators(path), QString::fromLatin1(symbol));
    }
    return nullptr;
}

QFunctionPointer moduleFunction(const QString& name, const char* symbol, QString* error)
{
    return moduleFileFunction(modulePath(name), symbol, error);
}

} // namespace morvane
