// Start-up as the user meets it: the program is started as a process with its real arguments
// (none) and environment, and timed from just before its exec to its main window mapped on the
// X server, as another X client sees it: this bench selects SubstructureNotify on the root window
// and waits for the MapNotify of a top-level window whose _NET_WM_PID is the child's (without a
// window manager nothing reparents it). The references are two programs built alone against Qt
// Widgets (bench/reference): one QLabel in a window of the main window's size, and the bare
// window. Each round starts all three, the program and the one-label program taking turns in
// the place after the bare window (a start there runs a few ms quicker, the X server having less
// to clear up after its predecessor); each round gives one ratio of the program against the
// one-label program, started next to it under the same load. Resident memory is read from
// /proc/PID/status when the map is seen and again --settle-ms later; then the child is ended
// and the server's DestroyNotify awaited before the next start.
// In a build with MORVANE_STARTUP_TRACE (the trace preset) the programs also write their start-up
// steps (app/trace/StartupTrace.h) on the same clock, and a table shows where the time went.
// Usage: exec_bench [--pairs N] [--settle-ms MS] [--program PATH] [--one-label PATH]
//        [--bare PATH]   (needs DISPLAY)
#include "ProcessStats.h"
#include "Summary.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using morvane::monotonicNs;
using morvane::Summary;

constexpr const char* traceVariable = "MORVANE_STARTUP_TRACE_FILE";
constexpr const char* mapStep = "window mapped, seen from outside";
constexpr std::int64_t msNs = 1'000'000;
#ifdef MORVANE_STARTUP_TRACE
constexpr bool traced = true;
#else
constexpr bool traced = false;
#endif

struct Kind {
    const char* name;
    std::string path;
};

struct Start {
    double mapMs = 0;
    double rssAtMapMb = 0;
    double rssLaterMb = 0;
    std::map<std::string, double> steps; // ms since exec, the map included
};

struct Options {
    int pairs = 11;
    int settleMs = 1000;
    int timeoutS = 30;
};

using EventPointer = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

class Display {
public:
    Display()
        : x_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(x_))
            return;
        // Not to be inherited by the programs started.
        fcntl(xcb_get_file_descriptor(x_), F_SETFD, FD_CLOEXEC);
        root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(x_, root_, XCB_CW_EVENT_MASK, &mask);
        const char name[] = "_NET_WM_PID";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, sizeof name - 1, name), nullptr),
            &std::free);
        if (atom)
            pidAtom_ = atom->atom;
        sync();
    }
    ~Display() { xcb_disconnect(x_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    bool ok() const { return !xcb_connection_has_error(x_) && pidAtom_ != XCB_ATOM_NONE; }
    xcb_window_t root() const { return root_; }

    // The next event, or none once `untilNs` has passed or the connection broke.
    EventPointer next(std::int64_t untilNs)
    {
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(x_))
                return { event, &std::free };
            const std::int64_t left = untilNs - monotonicNs();
            if (left <= 0 || xcb_connection_has_error(x_))
                return { nullptr, &std::free };
            pollfd ready { xcb_get_file_descriptor(x_), POLLIN, 0 };
            poll(&ready, 1, int(left / msNs) + 1);
        }
    }

    // The window's _NET_WM_PID, which Qt sets when it creates the window; 0 when it has none.
    std::uint32_t windowPid(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                x_, xcb_get_property(x_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4)
            return 0;
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    }

    // Returns once the server has handled every request and disconnection before it.
    void sync() { std::free(xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr)); }

private:
    xcb_connection_t* x_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
};

std::string readAll(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The environment the bench was given, on the X server, with the trace file when there is one.
std::vector<std::string> childEnvironment(const std::string& traceFile)
{
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
        const std::string variable = *entry;
        if (variable.rfind("QT_QPA_PLATFORM=", 0) != 0
            && variable.rfind(std::string(traceVariable) + "=", 0) != 0)
            variables.push_back(variable);
    }
    variables.push_back("QT_QPA_PLATFORM=xcb");
    if (!traceFile.empty())
        variables.push_back(std::string(traceVariable) + "=" + traceFile);
    return variables;
}

// "<ns> <step>" lines, as ms since `execNs`; the first of each name counts.
void readTrace(const std::string& path, std::int64_t execNs, Start& start)
{
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const std::int64_t ns = std::atoll(line.substr(0, space).c_str());
        start.steps.emplace(line.substr(space + 1), double(ns - execNs) / 1e6);
    }
}

class Bench {
public:
    Bench(Display& display, Options options, std::string folder)
        : display_(display)
        , options_(options)
        , folder_(std::move(folder))
    {
    }

    std::optional<Start> startOnce(const Kind& kind)
    {
        const std::string stderrFile = folder_ + "/stderr";
        const std::string traceFile = traced ? folder_ + "/trace" : std::string();
        std::remove(traceFile.c_str());
        const std::vector<std::string> variables = childEnvironment(traceFile);
        std::vector<char*> envp;
        for (const std::string& variable : variables)
            envp.push_back(const_cast<char*>(variable.c_str()));
        envp.push_back(nullptr);
        char* argv[] = { const_cast<char*>(kind.path.c_str()), nullptr };
        const int devNull = open("/dev/null", O_RDWR | O_CLOEXEC);
        const int errors = open(stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // The child notes the clock just before its exec, where the parent cannot see it.
        auto* execNs = static_cast<std::int64_t*>(mmap(nullptr, sizeof(std::int64_t),
            PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
        if (execNs == MAP_FAILED || devNull < 0 || errors < 0)
            return std::nullopt;
        *execNs = 0;
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(devNull, STDIN_FILENO);
            dup2(devNull, STDOUT_FILENO);
            dup2(errors, STDERR_FILENO);
            *execNs = monotonicNs();
            execve(argv[0], argv, envp.data());
            _exit(127);
        }
        close(devNull);
        close(errors);
        std::optional<Start> start;
        if (pid > 0) {
            start = follow(pid, execNs);
            if (start && traced)
                readTrace(traceFile, *execNs, *start);
        }
        munmap(execNs, sizeof(std::int64_t));
        if (!start) {
            std::fprintf(stderr, "exec_bench: %s gave no figures; its stderr:\n%s",
                kind.path.c_str(), readAll(stderrFile).c_str());
        }
        return start;
    }

private:
    // Waits for the child's window to map, reads its memory then and after the settling time,
    // ends it and waits until the server has destroyed the window.
    std::optional<Start> follow(pid_t pid, const std::int64_t* execNs)
    {
        const std::int64_t deadlineNs
            = monotonicNs() + std::int64_t(options_.timeoutS) * 1000 * msNs;
        xcb_window_t window = XCB_WINDOW_NONE;
        std::int64_t mapNs = 0;
        long rssAtMap = -1;
        while (window == XCB_WINDOW_NONE) {
            const std::int64_t now = monotonicNs();
            if (waitpid(pid, nullptr, WNOHANG) == pid) {
                std::fputs("exec_bench: the program ended before its window mapped\n", stderr);
                return std::nullopt;
            }
            if (now >= deadlineNs) {
                std::fputs("exec_bench: no window mapped in time\n", stderr);
                finish(pid, XCB_WINDOW_NONE);
                return std::nullopt;
            }
            const EventPointer event = display_.next(std::min(deadlineNs, now + 100 * msNs));
            if (!event || (event->response_type & 0x7f) != XCB_MAP_NOTIFY)
                continue;
            const std::int64_t seenNs = monotonicNs();
            const auto* map = reinterpret_cast<const xcb_map_notify_event_t*>(event.get());
            if (map->event != display_.root() || map->override_redirect)
                continue;
            const long rss = morvane::statusKb("VmRSS", pid); // before the round trip below
            if (display_.windowPid(map->window) != std::uint32_t(pid))
                continue; // another client's, on a display shared with others
            window = map->window;
            mapNs = seenNs;
            rssAtMap = rss;
        }
        const std::int64_t laterNs = mapNs + std::int64_t(options_.settleMs) * msNs;
        while (monotonicNs() < laterNs)
            display_.next(laterNs);
        const long rssLater = morvane::statusKb("VmRSS", pid);
        finish(pid, window);
        if (rssAtMap <= 0 || rssLater <= 0 || *execNs == 0)
            return std::nullopt;
        Start start;
        start.mapMs = double(mapNs - *execNs) / 1e6;
        start.rssAtMapMb = double(rssAtMap) / 1024.0;
        start.rssLaterMb = double(rssLater) / 1024.0;
        start.steps[mapStep] = start.mapMs;
        return start;
    }

    void finish(pid_t pid, xcb_window_t window)
    {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        // The next start should not meet the server still clearing up after this one.
        const std::int64_t deadlineNs = monotonicNs() + 10'000 * msNs;
        while (window != XCB_WINDOW_NONE && monotonicNs() < deadlineNs) {
            const EventPointer event = display_.next(deadlineNs);
            if (event && (event->response_type & 0x7f) == XCB_DESTROY_NOTIFY
                && reinterpret_cast<const xcb_destroy_notify_event_t*>(event.get())->window
                    == window)
                break;
        }
        display_.sync();
    }

    Display& display_;
    Options options_;
    std::string folder_;
};

double median(const std::vector<Start>& starts, double Start::*field)
{
    std::vector<double> values;
    for (const Start& start : starts)
        values.push_back(start.*field);
    return Summary(values).median();
}

std::string loadAverage()
{
    std::string text = readAll("/proc/loadavg");
    const std::size_t third = text.find(' ', text.find(' ', text.find(' ') + 1) + 1);
    return third == std::string::npos ? text : text.substr(0, third);
}

constexpr std::size_t program = 0;
constexpr std::size_t label = 1;
constexpr std::size_t bare = 2;

void printTable(const std::array<Kind, 3>& kinds, const std::array<std::vector<Start>, 3>& starts)
{
    std::printf("| program (median of %zu starts) | exec to mapped | x the one-label program, "
                "median of per-pair ratios (quartiles) | VmRSS at the map (against the one-label "
                "program) | VmRSS 1 s after the map |\n",
        starts[label].size());
    std::puts("|---|---|---|---|---|");
    const double labelAtMap = median(starts[label], &Start::rssAtMapMb);
    const double labelLater = median(starts[label], &Start::rssLaterMb);
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < starts[k].size() && i < starts[label].size(); ++i)
            ratios.push_back(starts[k][i].mapMs / starts[label][i].mapMs);
        const Summary r(ratios);
        char ratio[64] = "1 (the reference)";
        if (k != label) {
            std::snprintf(ratio, sizeof ratio, "%.2f x (%.2f to %.2f)", r.median(),
                r.quantile(0.25), r.quantile(0.75));
        }
        const double atMap = median(starts[k], &Start::rssAtMapMb);
        const double later = median(starts[k], &Start::rssLaterMb);
        std::printf("| %s | %.1f ms | %s | %.1f MB (%+.1f) | %.1f MB (%+.1f) |\n", kinds[k].name,
            median(starts[k], &Start::mapMs), ratio, atMap, atMap - labelAtMap, later,
            later - labelLater);
    }
}

// Rows in the order the steps happen (by their median time since exec); each cell is the step's
// median length, from the row above that the same program has, its third quartile (a wait that
// only some starts meet shows there) and its median end since exec.
void printSteps(const std::array<Kind, 3>& kinds, const std::array<std::vector<Start>, 3>& starts)
{
    std::map<std::string, double> order;
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        std::map<std::string, std::vector<double>> at;
        for (const Start& start : starts[k])
            for (const auto& [step, ms] : start.steps)
                at[step].push_back(ms);
        for (const auto& [step, values] : at)
            order.emplace(step, Summary(values).median()); // the program's order first
    }
    std::vector<std::string> rows;
    for (const auto& [step, ms] : order)
        rows.push_back(step);
    std::stable_sort(rows.begin(), rows.end(),
        [&](const std::string& a, const std::string& b) { return order[a] < order[b]; });

    std::printf("| step (median of %zu starts: the step's length, its third quartile, its end "
                "since exec) |",
        starts[label].size());
    for (const Kind& kind : kinds)
        std::printf(" %s |", kind.name);
    std::puts("\n|---|---|---|---|");
    for (const std::string& row : rows) {
        std::printf("| %s |",
            row == "main" ? "exec to main(): the dynamic loader, static initialisers"
                          : row.c_str());
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            std::vector<double> lengths;
            std::vector<double> ends;
            for (const Start& start : starts[k]) {
                const auto end = start.steps.find(row);
                if (end == start.steps.end())
                    continue;
                double from = 0; // exec
                for (const std::string& earlier : rows) {
                    if (earlier == row)
                        break;
                    if (const auto found = start.steps.find(earlier); found != start.steps.end())
                        from = found->second;
                }
                lengths.push_back(end->second - from);
                ends.push_back(end->second);
            }
            if (lengths.empty())
                std::printf(" |");
            else {
                const Summary length(lengths);
                std::printf(" %.1f ms (q3 %.1f; at %.1f) |", length.median(), length.quantile(0.75),
                    Summary(ends).median());
            }
        }
        std::puts("");
    }
}

int usage()
{
    std::fputs("usage: exec_bench [--pairs N] [--settle-ms MS] [--program PATH] "
               "[--one-label PATH] [--bare PATH]\n",
        stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    std::array<Kind, 3> kinds { Kind { "the program (morvane)", MORVANE_PROGRAM },
        Kind { "one-label program", MORVANE_ONE_LABEL },
        Kind { "bare-window program", MORVANE_BARE_WINDOW } };
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--pairs") && value)
            options.pairs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--settle-ms") && value)
            options.settleMs = std::max(0, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--program") && value)
            kinds[program].path = argv[++i];
        else if (!std::strcmp(argv[i], "--one-label") && value)
            kinds[label].path = argv[++i];
        else if (!std::strcmp(argv[i], "--bare") && value)
            kinds[bare].path = argv[++i];
        else
            return usage();
    }
    Display display;
    if (!display.ok()) {
        std::fputs("exec_bench: cannot connect to the X server (DISPLAY)\n", stderr);
        return 1;
    }
    char scratch[] = "/tmp/exec_bench.XXXXXX";
    if (!mkdtemp(scratch)) {
        std::perror("exec_bench");
        return 1;
    }
    Bench bench(display, options, scratch);
    const std::string loadBefore = loadAverage();
    std::array<std::vector<Start>, 3> starts;
    bool failed = false;
    constexpr int warmUps = 1; // unreported: the first start fills the file cache
    for (int round = 0; round < warmUps + options.pairs && !failed; ++round) {
        const std::array<std::size_t, 3> order = round % 2 == 0
            ? std::array<std::size_t, 3> { bare, program, label }
            : std::array<std::size_t, 3> { bare, label, program };
        for (const std::size_t k : order) {
            std::optional<Start> start = bench.startOnce(kinds[k]);
            failed = !start;
            if (failed)
                break;
            if (round >= warmUps)
                starts[k].push_back(std::move(*start));
        }
    }
    std::remove((std::string(scratch) + "/stderr").c_str());
    std::remove((std::string(scratch) + "/trace").c_str());
    rmdir(scratch);
    if (failed)
        return 1;

    std::printf("Exec to the window mapped on the X server, seen by another X client: %d "
                "alternating rounds after %d warm-up; load average %s before, %s after\n",
        options.pairs, warmUps, loadBefore.c_str(), loadAverage().c_str());
    for (const Kind& kind : kinds)
        std::printf("  %s: %s\n", kind.name, kind.path.c_str());
    std::puts("");
    printTable(kinds, starts);
    if (traced) {
        std::puts(
            "\nWhere the time goes (steps marked inside each program, on the bench's clock)\n");
        printSteps(kinds, starts);
    }
    return 0;
}
