#pragma once

#include "RunHistory.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace morvane {

// The kept runs and the current one as a CSV file, its header row in the window's language.
QByteArray runsFileBytes(const RunHistory& history);
// A name in the user's documents folder, dated to the minute.
QString defaultRunsFilePath();
// Writes the whole file or nothing: through a temporary file that replaces the old one only once
// it is complete; where the folder takes no temporary file, over the old file in place, its old
// content put back if the new does not fit. A link to nothing is replaced by the file itself. On
// failure `error` says why and any earlier file is as it was.
bool writeRunsFile(const QString& path, const QByteArray& bytes, QString& error);
// Writes to `path`, saying in a message box over `parent` what went wrong.
bool saveRunsTo(const QString& path, const RunHistory& history, QWidget* parent);
// Asks for a name with the file dialog, then saves. False when cancelled or failed.
bool saveRuns(const RunHistory& history, QWidget* parent);

} // namespace morvane
