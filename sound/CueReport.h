#pragma once

#include "WaveFile.h"

#include <QByteArray>
#include <QString>

namespace morvane {

// The line on stderr that names a cue file which cannot be played, and why, in the user's
// language and encoding, as the terminal shows it; the program shows no box for it. The reason
// for a file that cannot be read is the system's own words: strerror on Linux, FormatMessage on
// Windows.
QByteArray cueReportLine(const QString& path, const WaveRefusal& refusal);

} // namespace morvane
