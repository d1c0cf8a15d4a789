#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace morvane::test {

// What the null sink plays, as parecord records it outside wine into the file with-monitor.sh
// names in MORVANE_MONITOR_FILE: mono float samples at `sampleRate`, the file growing as it
// records. Reading starts at the file's end when constructed.
class MonitorFile {
public:
    static constexpr int sampleRate = 48000;

    MonitorFile();
    ~MonitorFile();
    MonitorFile(const MonitorFile&) = delete;
    MonitorFile& operator=(const MonitorFile&) = delete;

    bool recording() const { return file_ != INVALID_HANDLE_VALUE; }
    // The next `frames` samples, or nothing if `deadline` passed first.
    std::optional<std::vector<float>> read(
        std::size_t frames, std::chrono::steady_clock::time_point deadline);

private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
};

} // namespace morvane::test
