/*
 * Supplies the translated words for the tally table and its exports. The word sets build on each
 * other, so a header or kind word is worded in one place.
 */
#include "common/TallyWords.h"

#include "TossRule.h"

#include <array>

namespace morvane {

namespace {

// In the order of Row, whose value is the index. Only marked for translation here; rowHeader()
// translates at each call, so a language installed later still applies.
constexpr std::array<const char*, 3> rowHeaders { QT_TRANSLATE_NOOP(
                                                      "TallyWords", "Number of times"),
    QT_TRANSLATE_NOOP("TallyWords", "Front or Back"),
    QT_TRANSLATE_NOOP("TallyWords", "Number of change") };

} // namespace

QString TallyWords::rowHeader(Row row)
{
    return tr(rowHeaders[static_cast<std::size_t>(row)]);
}

QString TallyWords::face(int face)
{
    return QString::fromUtf8(faceWord(face));
}

RunsTableWords TallyWords::tableWords(const QString& run)
{
    // Filled by position, so the order must follow the struct's fields; the kind words are left to
    // fileWords().
    return { run.toStdString(), rowHeader(Row::Number).toStdString(),
        rowHeader(Row::Face).toStdString(), rowHeader(Row::Change).toStdString() };
}

RunsTableWords TallyWords::fileWords(const QString& run)
{
    RunsTableWords words = tableWords(run);
    words.kind = tr("Kind").toStdString();
    words.classRun = tr("class").toStdString();
    words.quickRun = tr("quick").toStdString();
    return words;
}

RunsSummaryWords TallyWords::summaryWords(const QString& run)
{
    const RunsTableWords kinds = fileWords(run);
    return { kinds.run, kinds.kind, tr("Tosses").toStdString(),
        tr("Lowest balance by toss 35").toStdString(), tr("Coins short by toss 35").toStdString(),
        tr("Balance at the end").toStdString(), kinds.classRun, kinds.quickRun };
}

} // namespace morvane
