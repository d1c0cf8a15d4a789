#pragma once

#include "RunHistory.h"

#include <QByteArray>
#include <QString>

class QWidget;

namespace morvane {

// One row per toss, or one per run (its kind, tosses, lowest balance and coins short by toss 35,
// last balance).
enum class RunsFileRows { PerToss, PerRun };

// The kept runs and the current one as a CSV file, its header row in the window's language.
QByteArray runsFileBytes(const RunHistory& history, RunsFileRows rows = RunsFileRows::PerToss);
// A name in the user's documents folder, dated to the minute.
QString defaultRunsFilePath();
// Writes the whole file or nothing: through a temporary file that replaces the old one only once
// it is complete; where the folder takes no temporary file, over the old file in place, its old
// content put back if the new does not fit. A link to nothing is replaced by the file itself. On
// failure `error` says why and any earlier file is as it was.
bool writeRunsFile(const QString& path, const QByteArray& bytes, QString& error);
// Writes to `path`, saying in a message box over `parent` what went wrong. The file is made and
// written on a worker thread from a copy of the runs, the window answering meanwhile; past a
// moment a progress dialog shows how far it is, and its Cancel leaves any earlier file as it was.
// False when cancelled or failed.
bool saveRunsTo(const QString& path, const RunHistory& history, QWidget* parent,
    RunsFileRows rows = RunsFileRows::PerToss);
// Asks for a name and the rows with the file dialog, then saves. False when cancelled or failed.
bool saveRuns(const RunHistory& history, QWidget* parent);

} // namespace morvane
