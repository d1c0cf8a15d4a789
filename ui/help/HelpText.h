#pragma once

#include <QStringList>

namespace morvane {

// The 31 lines the help window prints, in order, each ended by a line break when printed, in the
// language of the installed translation: an empty line before each of the three sections.
QStringList helpLines();

} // namespace morvane
