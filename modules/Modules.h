#pragma once

#include <QFunctionPointer>
#include <QString>

namespace morvane {

// The folder of the program's modules: the parts it loads only when first needed, so that no
// start pays for the libraries they link. By default the same path relative to the program's own
// folder in the build tree and installed.
QString moduleFolder();
// Looks for modules in `folder` from now on; an empty folder restores the default.
void setModuleFolder(const QString& folder);
// The file of the module `name` (without ".so") in moduleFolder().
QString modulePath(const QString& name);

// The entry point `symbol` of the module file at `path`, loaded on the first call and kept loaded,
// once moduleFileProblem() has found nothing wrong with the file. Null when the module is
// missing, damaged, not loadable or lacks the entry point; `error` then says which, for the user.
// Safe on any thread; a slow disk holds the caller.
QFunctionPointer moduleFileFunction(const QString& path, const char* symbol, QString* error);
// The same for the module `name` in moduleFolder().
QFunctionPointer moduleFunction(const QString& name, const char* symbol, QString* error);

} // namespace morvane
