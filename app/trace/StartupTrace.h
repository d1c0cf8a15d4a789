#pragma once

// Timestamps of the start-up steps, for bench/exec_bench: built in only when CMake's
// MORVANE_STARTUP_TRACE is on, and then written only when MORVANE_STARTUP_TRACE_FILE names a
// file. Each mark appends one line, "<CLOCK_MONOTONIC ns> <step>", at once, so that a process
// ended by a signal leaves every step it reached; the clock is the machine's, so the bench's own
// timestamps (its exec, the window's map seen from outside) fall on the same line of time.
// Elsewhere both macros are nothing.
//   MORVANE_TRACE("step");                    the step named has just ended
//   MORVANE_TRACE_FIRST_FRAME(window);        marks its first paint, the frame once that paint
//                                             and its flush are over, and then the work that
//                                             was queued by then (the sound module)

#ifdef MORVANE_STARTUP_TRACE

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace morvane::trace {

inline void mark(const char* step)
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    static const int file = [] {
        const char* path = std::getenv("MORVANE_STARTUP_TRACE_FILE");
        return path && *path ? ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600) : -1;
    }();
    if (file < 0)
        return;
    char line[160];
    const int length = std::snprintf(line, sizeof line, "%lld %s\n",
        static_cast<long long>(now.tv_sec) * 1'000'000'000 + now.tv_nsec, step);
    if (length > 0 && ::write(file, line, std::size_t(length)) < 0)
        return; // a lost mark shows as a missing row
}

class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget& window)
        : QObject(&window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            mark("first paint");
            // Zero-timers run in the order posted: the first after this paint's flush, the
            // second after whatever else the first paint queued.
            QTimer::singleShot(0, this, [this] {
                mark("first frame");
                QTimer::singleShot(0, this, [this] {
                    mark("work queued at the first frame");
                    deleteLater();
                });
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

} // namespace morvane::trace

#define MORVANE_TRACE(step) ::morvane::trace::mark(step)
#define MORVANE_TRACE_FIRST_FRAME(window) new ::morvane::trace::FirstFrame(window)

#else

#define MORVANE_TRACE(step) static_cast<void>(0)
#define MORVANE_TRACE_FIRST_FRAME(window) static_cast<void>(0)

#endif
