#pragma once

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace morvane::test {

// A write lease on a file: whoever opens it waits until the lease is given up, as an open on a
// stalled network folder waits for its server. The kernel tells the holder with SIGIO, which sets
// broken(). One lease at a time per process.
class StalledOpen {
public:
    explicit StalledOpen(const std::string& path)
    {
        broken_ = false;
        struct sigaction action { };
        action.sa_handler = [](int) { broken_ = true; };
        sigaction(SIGIO, &action, nullptr);
        descriptor_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        leased_ = descriptor_ >= 0 && fcntl(descriptor_, F_SETLEASE, F_WRLCK) == 0;
    }
    ~StalledOpen() { release(); }
    StalledOpen(const StalledOpen&) = delete;
    StalledOpen& operator=(const StalledOpen&) = delete;

    // Whether the lease was taken: file systems such as overlayfs refuse it.
    bool leased() const { return leased_; }
    // Whether an open has come to wait on the lease.
    static bool broken() { return broken_; }
    void release()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = -1;
    }

private:
    static inline std::atomic<bool> broken_ { false };
    int descriptor_ = -1;
    bool leased_ = false;
};

} // namespace morvane::test
