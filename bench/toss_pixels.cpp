// Toss lateness seen from outside the program: each run starts the program afresh, clicks
// AutoStart with xdotool and reads each face cell's pixels back from the X server until its
// caption shows, so the program's own drawing and the server's are included. Toss n is due
// 500 + 750 (n - 1) ms after the click. The first toss of a fresh process is where start-up work
// left for later would show, so each run prints it beside the median of the other 99.
// Usage: toss_pixels PROGRAM [--runs N] [--label TEXT]   (needs DISPLAY, xdotool)
#include "Experiment.h"
#include "ProcessStats.h"
#include "Summary.h"
#include "main/Form1Layout.h"

#include <xcb/xcb.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using morvane::monotonicNs;

constexpr int settleMs = 500; // after the window shows, as a user would take at least
constexpr std::int64_t lookAheadMs = 60; // polling for a caption starts this long before it is due

std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            out += buffer;
        pclose(pipe);
    }
    return out;
}

// Whether any pixel inside the cell's border differs from the cell's white.
bool captionShown(xcb_connection_t* x, xcb_window_t window, const QRect& cell)
{
    const QRect inside = cell.adjusted(2, 2, -2, -2);
    xcb_get_image_cookie_t cookie = xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
        std::int16_t(inside.x()), std::int16_t(inside.y()), std::uint16_t(inside.width()),
        std::uint16_t(inside.height()), ~0u);
    std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
        xcb_get_image_reply(x, cookie, nullptr), &std::free);
    if (!reply)
        return false;
    const std::uint8_t* data = xcb_get_image_data(reply.get());
    const int length = xcb_get_image_data_length(reply.get());
    for (int i = 0; i + 3 < length; i += 4) {
        if ((data[i] & data[i + 1] & data[i + 2]) != 0xff)
            return true;
    }
    return false;
}

// Lateness in ms of each toss of one run of a fresh process; empty on failure.
std::vector<double> oneRun(const char* program)
{
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::vector<double> late;
    const std::string found
        = run("xdotool search --sync --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
    const xcb_window_t window = xcb_window_t(std::strtoul(found.c_str(), nullptr, 10));
    xcb_connection_t* x = xcb_connect(nullptr, nullptr);
    if (window != 0 && !xcb_connection_has_error(x)) {
        // The first frame: the number row's first caption is drawn.
        while (!captionShown(x, window, morvane::form1::cellRect(1, morvane::form1::numberRowTop)))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
        const QRect button = morvane::form1::buttons[3].rect; // Command4, AutoStart
        const std::string id = std::to_string(window);
        run("xdotool mousemove --window " + id + " " + std::to_string(button.center().x()) + " "
            + std::to_string(button.center().y()) + " mousedown 1");
        run("xdotool mouseup 1");
        const std::int64_t clickNs = monotonicNs(); // the release has reached the server
        for (int n = 1; n <= morvane::tossesPerRun; ++n) {
            const std::int64_t dueNs = clickNs + std::int64_t(500 + 750 * (n - 1)) * 1'000'000;
            const std::int64_t wait = dueNs - lookAheadMs * 1'000'000 - monotonicNs();
            if (wait > 0)
                std::this_thread::sleep_for(std::chrono::nanoseconds(wait));
            const QRect cell = morvane::form1::cellRect(n, morvane::form1::faceRowTop);
            const std::int64_t giveUpNs = dueNs + 500'000'000;
            std::int64_t seenNs = 0;
            while (seenNs == 0 && monotonicNs() < giveUpNs) {
                if (captionShown(x, window, cell))
                    seenNs = monotonicNs();
            }
            if (seenNs == 0) {
                std::fprintf(stderr, "toss_pixels: toss %d never showed\n", n);
                late.clear();
                break;
            }
            late.push_back(double(seenNs - dueNs) / 1e6);
        }
    }
    xcb_disconnect(x);
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return late;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fputs("usage: toss_pixels PROGRAM [--runs N] [--label TEXT]\n", stderr);
        return 2;
    }
    int runs = 3;
    std::string label = "program";
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--label") && i + 1 < argc)
            label = argv[++i];
    }
    std::puts(
        "| program, run | toss 1 late | median of tosses 2 to 100 | toss 1 against that median "
        "| p99 of 2 to 100 | max of 2 to 100 |");
    std::puts("|---|---|---|---|---|---|");
    std::vector<double> firsts;
    std::vector<double> gaps;
    for (int r = 1; r <= runs; ++r) {
        const std::vector<double> late = oneRun(argv[1]);
        if (late.empty())
            return 1;
        const std::vector<double> rest(late.begin() + 1, late.end());
        const morvane::Summary others(rest);
        std::printf("| %s, run %d | %.2f ms | %.2f ms | %+.2f ms | %.2f ms | %.2f ms |\n",
            label.c_str(), r, late.front(), others.median(), late.front() - others.median(),
            others.quantile(0.99), others.max());
        std::fflush(stdout);
        firsts.push_back(late.front());
        gaps.push_back(late.front() - others.median());
    }
    std::printf("| %s, median of %d runs | %.2f ms | | %+.2f ms | | |\n", label.c_str(), runs,
        morvane::Summary(firsts).median(), morvane::Summary(gaps).median());
    return 0;
}
