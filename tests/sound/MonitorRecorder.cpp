/*
 * Spawns parecord with its standard output on a pipe and turns the bytes arriving there into float
 * samples. The constructor blocks until one sample has come or ten seconds are up, and uses that
 * sample up. Later reads carry on through the same pipe, and the destructor stops and reaps the
 * child.
 */
#include "MonitorRecorder.h"

#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace morvane::test {

MonitorRecorder::MonitorRecorder(int errors)
{
    int ends[2];
    if (pipe(ends) != 0)
        throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, ends[0]);
    if (errors != STDERR_FILENO)
        posix_spawn_file_actions_adddup2(&actions, errors, STDERR_FILENO);
    const std::string rate = "--rate=" + std::to_string(sampleRate);
    const char* argv[] = { "parecord", "--device=morvane_null.monitor", "--raw",
        "--format=float32le", "--channels=1", rate.c_str(), "--latency-msec=20", nullptr };
    const int spawned = posix_spawnp(
        &child_, "parecord", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Were the write end still open here, read() would wait out its deadline instead of seeing end
    // of file once parecord is gone.
    close(ends[1]);
    pipe_ = ends[0];
    if (spawned != 0) {
        // A failed spawn leaves the pid unspecified, and the destructor signals whatever is above
        // 0.
        child_ = -1;
        return;
    }
    // parecord takes a while to connect on a busy machine, and a short cue played before it
    // records is never heard: wait for its first samples, the null sink's silence.
    read(1, std::chrono::steady_clock::now() + std::chrono::seconds(10));
}

MonitorRecorder::~MonitorRecorder()
{
    close(pipe_);
    if (child_ > 0) {
        kill(child_, SIGTERM);
        waitpid(child_, nullptr, 0);
    }
}

std::optional<std::vector<float>> MonitorRecorder::read(
    std::size_t frames, std::chrono::steady_clock::time_point deadline)
{
    std::vector<float> samples(frames);
    auto* bytes = reinterpret_cast<char*>(samples.data());
    std::size_t filled = 0;
    const std::size_t wanted = frames * sizeof(float);
    while (filled < wanted) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd ready { pipe_, POLLIN, 0 };
        // Less than a millisecond left rounds down to 0 and counts as past; a negative timeout
        // would make poll wait for ever.
        if (left.count() <= 0 || poll(&ready, 1, static_cast<int>(left.count())) <= 0)
            return std::nullopt;
        // A pipe may deliver part of a block, even part of a float, so progress is counted in
        // bytes: 480 frames are complete at 1920.
        const ssize_t count = ::read(pipe_, bytes + filled, wanted - filled);
        if (count <= 0)
            return std::nullopt;
        filled += static_cast<std::size_t>(count);
    }
    return samples;
}

} // namespace morvane::test
