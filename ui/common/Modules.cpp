#include "common/Modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

namespace morvane {

namespace {

QString& chosenFolder()
{
    static QString folder;
    return folder;
}

} // namespace

QString moduleFolder()
{
    if (!chosenFolder().isEmpty())
        return chosenFolder();
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/")
        + QStringLiteral(MORVANE_MODULE_PATH));
}

void setModuleFolder(const QString& folder)
{
    chosenFolder() = folder;
}

QFunctionPointer moduleFunction(const QString& name, const char* symbol, QString* error)
{
    const QString path = QDir(moduleFolder()).filePath(name + QStringLiteral(".so"));
    if (!QFileInfo::exists(path)) {
        // Said plainly: QLibrary would name the last of the variants of the name it tried.
        if (error)
            *error = QCoreApplication::translate("Modules", "%1 is missing.").arg(path);
        return nullptr;
    }
    QLibrary module(path);
    // A module needing a function nothing provides fails here, not when called, which would end
    // the program.
    module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
    if (!module.load()) {
        if (error)
            *error = module.errorString();
        return nullptr;
    }
    // Kept loaded (QLibrary never unloads on destruction): the function stays valid.
    const QFunctionPointer found = module.resolve(symbol);
    if (!found && error) {
        *error = QCoreApplication::translate("Modules", "%1 has no entry point %2.")
                     .arg(module.fileName(), QString::fromLatin1(symbol));
    }
    return found;
}

} // namespace morvane
