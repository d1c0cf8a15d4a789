#pragma once

#include <chrono>
#include <optional>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace morvane::test {

// Records what the null sink plays, as mono float samples at `sampleRate`, by running parecord on
// the sink's monitor source; recording once constructed. What parecord says (a server that went
// away) goes to `errors`.
class MonitorRecorder {
public:
    static constexpr int sampleRate = 48000;

    explicit MonitorRecorder(int errors = STDERR_FILENO);
    ~MonitorRecorder();
    MonitorRecorder(const MonitorRecorder&) = delete;
    MonitorRecorder& operator=(const MonitorRecorder&) = delete;

    // The next `frames` samples, or nothing if parecord ended or `deadline` passed first.
    std::optional<std::vector<float>> read(
        std::size_t frames, std::chrono::steady_clock::time_point deadline);

private:
    pid_t child_ = -1;
    int pipe_ = -1;
};

} // namespace morvane::test
