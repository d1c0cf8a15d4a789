#pragma once

#include <QString>

namespace morvane {

// Why the module file at `path` must not be handed to the dynamic loader, in words for the user;
// empty when it may. The loader maps whatever the file's headers promise, and a module cut short
// ends the program with SIGBUS, while a named pipe in its place blocks the open for good. So the
// file must be a regular file, an ELF shared object of the program's own kind, whose header
// tables and each of whose segments lie inside the file. Nothing opened here can block for ever
// but a file on a stalled disk or network folder; safe on any thread.
QString moduleFileProblem(const QString& path);

} // namespace morvane
