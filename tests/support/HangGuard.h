#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

namespace morvane::test {

// Ends the test program with a message naming what hung when the code in the guard's scope has
// not returned within its deadline. A call that answers in microseconds and loops for ever
// otherwise shows only as CTest's timeout, minutes later and with no word on where.
class HangGuard {
public:
    HangGuard(const char* what, std::chrono::seconds deadline)
        : watcher_([this, what, deadline] {
            std::unique_lock lock(mutex_);
            if (!returned_.wait_for(lock, deadline, [this] { return done_; })) {
                std::fprintf(stderr, "FAIL!  : %s has not returned within %lld s\n", what,
                    static_cast<long long>(deadline.count()));
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        })
    {
    }
    ~HangGuard()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        returned_.notify_one();
        watcher_.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable returned_;
    bool done_ = false;
    std::thread watcher_; // last, so that it starts after the members it uses
};

} // namespace morvane::test
