#pragma once

#include "RunsTable.h"

#include <QCoreApplication>
#include <QString>

namespace morvane {

// The tally table's row headers and face words: the copy, the runs file and the printed page
// write them as the table shows them.
class TallyWords {
    Q_DECLARE_TR_FUNCTIONS(TallyWords)
public:
    enum class Row { Number, Face, Change };

    static QString rowHeader(Row row);
    // 表 or 裏, the word the experiment writes into the table.
    static QString face(int face);
    // The header row of the copy and of the file; `run` heads the file's run column.
    static RunsTableWords tableWords(const QString& run = {});
    // The same with the file's kind column: its header and the words for a run played on the
    // table and one made by the quick-runs command.
    static RunsTableWords fileWords(const QString& run);
    // The header of the file of one row per run, with the same kind words.
    static RunsSummaryWords summaryWords(const QString& run);
};

} // namespace morvane
