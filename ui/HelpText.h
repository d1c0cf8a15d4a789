#pragma once

#include <QStringList>

namespace morvane {

// The 31 lines the help window prints, in order, each ended by a line break when printed.
QStringList helpLines();

} // namespace morvane
