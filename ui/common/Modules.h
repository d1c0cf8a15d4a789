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

// The entry point `symbol` of the module `name` (without ".so") in moduleFolder(), loaded on
// the first call and kept loaded. Null when the module is missing, not loadable or lacks the
// entry point; `error` then says which, for the user.
QFunctionPointer moduleFunction(const QString& name, const char* symbol, QString* error);

} // namespace morvane
