// libFuzzer target for the runs file reader: any bytes a file to open may hold, read with both
// languages' headers; a crash, a leak, undefined behaviour or a hang (-timeout) is a failure, and
// so is a read that breaks what the history relies on. A file read whole is written again as the
// program saves it and must read back run for run.

#include "RunsReader.h"
#include "RunsTable.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

const std::vector<morvane::RunsTableWords>& languages()
{
    static const std::vector<morvane::RunsTableWords> words {
        { "Run", "Number of times", "Front or Back", "Number of change", "Kind", "class", "quick" },
        { "実験", "回数", "表・裏", "おつりの枚数", "種類", "授業", "クイック" },
    };
    return words;
}

// Small enough that the room runs out within the inputs the fuzzer makes.
constexpr std::size_t room = 50;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Cancelled on the second call, where a file is long enough to be asked twice.
    int calls = 0;
    const auto result = morvane::readRuns(
        bytes, languages(), room, [&](std::size_t done) { return done <= size && ++calls < 2; });
    if (result.fault != morvane::RunsFault::None) {
        if (!result.runs.empty() || !result.runLines.empty() || result.line < 0)
            std::abort();
        return 0;
    }
    if (result.runs.empty() || result.runs.size() > room
        || result.runLines.size() != result.runs.size() || result.language < 0)
        std::abort();
    std::vector<const morvane::Run*> runs;
    for (const morvane::Run& run : result.runs) {
        if (run.empty() || run.tosses() > morvane::runTossesMax || run.opened)
            std::abort();
        for (const std::int8_t face : run.faces) {
            if (face != 1 && face != 2)
                std::abort();
        }
        runs.push_back(&run);
    }
    const auto& words = languages()[static_cast<std::size_t>(result.language)];
    const auto again = morvane::readRuns(
        morvane::runsTable(words, runs, morvane::commaSeparated), languages(), room);
    if (again.fault != morvane::RunsFault::None || again.runs.size() != result.runs.size())
        std::abort();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (again.runs[i].faces != result.runs[i].faces
            || again.runs[i].quick != result.runs[i].quick)
            std::abort();
    }
    return 0;
}
