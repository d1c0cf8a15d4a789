#include "Modules.h"

#include "ModuleFile.h"

#include <QCoreApplication>
#include <QDir>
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

QString modulePath(const QString& name)
{
    return QDir(moduleFolder()).filePath(name + QStringLiteral(".so"));
}

QFunctionPointer moduleFileFunction(const QString& path, const char* symbol, QString* error)
{
    // Said plainly, missing as damaged: QLibrary would name the last of the variants of the name
    // it tried, and the dynamic loader would end the program on a module cut short.
    if (const QString problem = moduleFileProblem(path); !problem.isEmpty()) {
        if (error)
            *error = problem;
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
    if (const QFunctionPointer found = module.resolve(symbol))
        return found;
    if (error) {
        *error = QCoreApplication::translate("Modules", "%1 has no entry point %2.")
                     .arg(module.fileName(), QString::fromLatin1(symbol));
    }
    return nullptr;
}

QFunctionPointer moduleFunction(const QString& name, const char* symbol, QString* error)
{
    return moduleFileFunction(modulePath(name), symbol, error);
}

} // namespace morvane
