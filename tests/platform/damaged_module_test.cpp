// The real program, copied with its modules into a folder of the test's own, started on a private X
// server (with-openbox.sh) with a private sound server (with-pulse.sh), with its sound module
// damaged, replaced or slow to open. The window must answer the window manager's ping within
// 200 ms all along, the program must go on running, and it must say why it has no sound in the
// same line as for a missing module; a chime asked for at once, while the module is still on its
// way, sounds once it is there.

#include "StalledOpen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds answerLimit { 200 };
// A ping not answered in this long shows the window frozen; the ping after it is not sent.
constexpr milliseconds pingGiveUp { 3000 };
constexpr milliseconds pingPace { 20 };
constexpr milliseconds stateLimit { 20000 };
// Pings during a stalled open, and after the load is over: half a second each at the pace above.
constexpr int stalledPings = 25;
constexpr int settledPings = 25;

double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs a tool and gives its output; an empty string when it could not run.
std::string output(const std::vector<std::string>& command)
{
    std::string joined;
    for (const std::string& word : command)
        joined += "'" + word + "' ";
    FILE* pipe = popen((joined + "2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return {};
    std::string text;
    char buffer[512];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    pclose(pipe);
    return text;
}

bool cueSounding()
{
    return !output({ "pactl", "list", "short", "sink-inputs" }).empty();
}

// The X side: finds the program's window by its _NET_WM_PID and pings it as a window manager
// does (_NET_WM_PING). Qt answers on its user's thread, so the time to the answer is the time
// the program takes to handle an event.
class PingingClient {
public:
    PingingClient()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_) != 0)
            throw std::runtime_error("cannot connect to the X server");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        // Qt sends its answer to the root window for those that watch its structure.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        pidAtom_ = atom("_NET_WM_PID");
        protocolsAtom_ = atom("WM_PROTOCOLS");
        pingAtom_ = atom("_NET_WM_PING");
    }
    ~PingingClient() { xcb_disconnect(connection_); }
    PingingClient(const PingingClient&) = delete;
    PingingClient& operator=(const PingingClient&) = delete;

    std::optional<xcb_window_t> viewableWindowOf(pid_t pid) { return search(root_, pid, 0); }

    // The time to the answer, or nothing when none came within pingGiveUp.
    std::optional<double> ping(xcb_window_t window)
    {
        const std::uint32_t stamp = ++stamp_;
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocolsAtom_;
        message.data.data32[0] = pingAtom_;
        message.data.data32[1] = stamp;
        message.data.data32[2] = window;
        const auto sent = Clock::now();
        xcb_send_event(connection_, 0, window, XCB_EVENT_MASK_NO_EVENT,
            reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
        const auto deadline = sent + pingGiveUp;
        while (Clock::now() < deadline) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                const bool answer = (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
                    && reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[0]
                        == pingAtom_
                    && reinterpret_cast<xcb_client_message_event_t*>(event)->data.data32[1]
                        == stamp;
                std::free(event);
                if (answer)
                    return msSince(sent);
            }
            if (xcb_connection_has_error(connection_) != 0)
                return std::nullopt;
            pollfd wait { xcb_get_file_descriptor(connection_), POLLIN, 0 };
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
            poll(&wait, 1, static_cast<int>(std::max<long>(left.count(), 1)));
        }
        return std::nullopt;
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection_,
            xcb_intern_atom(connection_, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t found = reply != nullptr ? reply->atom : xcb_atom_t { XCB_ATOM_NONE };
        std::free(reply);
        return found;
    }

    std::optional<xcb_window_t> search(xcb_window_t window, pid_t pid, int depth)
    {
        if (hasPid(window, pid) && viewable(window))
            return window;
        if (depth == 3) // the root, the window manager's frame, its inner frame, the window
            return std::nullopt;
        xcb_query_tree_reply_t* tree
            = xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr);
        if (tree == nullptr)
            return std::nullopt;
        std::optional<xcb_window_t> found;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i)
            found = search(children[i], pid, depth + 1);
        std::free(tree);
        return found;
    }

    bool hasPid(xcb_window_t window, pid_t pid)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(connection_,
            xcb_get_property(connection_, 0, window, pidAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        const bool match = reply != nullptr && xcb_get_property_value_length(reply) == 4
            && *static_cast<const std::uint32_t*>(xcb_get_property_value(reply))
                == static_cast<std::uint32_t>(pid);
        std::free(reply);
        return match;
    }

    bool viewable(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* reply = xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, window), nullptr);
        const bool shown = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(reply);
        return shown;
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t pidAtom_ = XCB_ATOM_NONE;
    xcb_atom_t protocolsAtom_ = XCB_ATOM_NONE;
    xcb_atom_t pingAtom_ = XCB_ATOM_NONE;
    std::uint32_t stamp_ = 0;
};

struct Damage {
    const char* name;
    // Puts something at the module's place; true when the module opens only after a stall.
    std::function<bool(const fs::path& module)> make;
};

void PrintTo(const Damage& damage, std::ostream* out)
{
    *out << damage.name;
}

const Damage damages[] = {
    { "Intact", [](const fs::path&) { return false; } },
    { "Missing",
        [](const fs::path& module) {
            fs::remove(module);
            return false;
        } },
    // The dynamic loader maps what the headers promise and ends the program with SIGBUS.
    { "TruncatedTo5000Bytes",
        [](const fs::path& module) {
            fs::resize_file(module, 5000);
            return false;
        } },
    // Opened without O_NONBLOCK, a named pipe waits for a writer that never comes.
    { "NamedPipe",
        [](const fs::path& module) {
            fs::remove(module);
            if (mkfifo(module.c_str(), 0600) != 0)
                throw std::runtime_error("mkfifo failed");
            return false;
        } },
    { "SlowToOpen", [](const fs::path&) { return true; } },
};

class DamagedModuleTest : public testing::TestWithParam<Damage> {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through tests/scale/with-openbox.sh";
        ASSERT_NE(std::getenv("PULSE_SERVER"), nullptr) << "run through tests/sound/with-pulse.sh";
        char pattern[] = "/tmp/morvane-damaged-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root_ = pattern;
        // As installed: the program finds its modules one folder up from its own.
        fs::create_directories(root_ / "bin");
        fs::create_directories(root_ / MORVANE_MODULE_DIR);
        program_ = root_ / "bin/morvane";
        fs::copy_file(MORVANE_PROGRAM, program_);
        for (const char* chime : { "pinpon.wav", "endpinpon.wav" })
            fs::copy_file(fs::path(MORVANE_CHIME_DIR) / chime, root_ / "bin" / chime);
        for (const char* module : { "morvane_sound.so", "morvane_print.so" })
            fs::copy_file(
                fs::path(MORVANE_BUILD_MODULES) / module, root_ / MORVANE_MODULE_DIR / module);
        module_ = root_ / MORVANE_MODULE_DIR / "morvane_sound.so";
    }

    void TearDown() override
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        fs::remove_all(root_);
    }

    void start()
    {
        const fs::path err = root_ / "stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addchdir_np(&actions, (root_ / "bin").c_str());
        posix_spawn_file_actions_addopen(
            &actions, STDERR_FILENO, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        std::vector<std::string> environment { "LANG=C.UTF-8" };
        for (char** variable = environ; *variable != nullptr; ++variable) {
            if (std::strncmp(*variable, "LANG=", 5) != 0 && std::strncmp(*variable, "LC_", 3) != 0
                && std::strncmp(*variable, "LANGUAGE=", 9) != 0)
                environment.emplace_back(*variable);
        }
        std::vector<char*> envp;
        for (std::string& variable : environment)
            envp.push_back(variable.data());
        envp.push_back(nullptr);
        const std::string path = program_.string();
        char* argv[] = { const_cast<char*>(path.c_str()), nullptr };
        const int spawned = posix_spawn(&pid_, path.c_str(), &actions, nullptr, argv, envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0)
            throw std::runtime_error("cannot start " + path);
    }

    // Empty while the program runs, else how it ended.
    std::string ended()
    {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) != pid_)
            return {};
        pid_ = -1;
        if (WIFSIGNALED(status))
            return "the program ended on signal " + std::to_string(WTERMSIG(status)) + " ("
                + strsignal(WTERMSIG(status)) + ")";
        return "the program ended with status " + std::to_string(WEXITSTATUS(status));
    }

    std::string err() const { return readAll(root_ / "stderr"); }

    // Pings until `done` holds, failing on the first answer over the limit, on a program that
    // ended, and after stateLimit.
    void pingUntil(PingingClient& x, xcb_window_t window, const std::string& what,
        const std::function<bool()>& done)
    {
        const auto deadline = Clock::now() + stateLimit;
        while (!done()) {
            const auto sent = Clock::now();
            const std::optional<double> answer = x.ping(window);
            const std::string end = ended();
            ASSERT_EQ(end, "") << "while waiting until " << what << "; stderr: " << err();
            ASSERT_TRUE(answer) << "the window did not answer for " << pingGiveUp.count()
                                << " ms while waiting until " << what;
            answers_.push_back(*answer);
            ASSERT_LT(*answer, answerLimit.count()) << "while waiting until " << what;
            ASSERT_LT(Clock::now(), deadline) << "timed out waiting until " << what;
            pollfd none {};
            const auto pace
                = std::chrono::duration_cast<milliseconds>(sent + pingPace - Clock::now());
            if (pace.count() > 0)
                poll(&none, 0, static_cast<int>(pace.count()));
        }
    }

    std::function<bool()> pings(int count)
    {
        const std::size_t until = answers_.size() + static_cast<std::size_t>(count);
        return [this, until] { return answers_.size() >= until; };
    }

    // Init, 9480, 0 twips from the client area's corner.
    void clickInit(xcb_window_t window)
    {
        const std::string id = std::to_string(window);
        output({ "xdotool", "mousemove", "--window", id, "664", "12", "click", "1" });
    }

    bool soundThreadRuns() const
    {
        for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid_) + "/task")) {
            if (readAll(task.path() / "comm") == "morvane-sound\n")
                return true;
        }
        return false;
    }

    fs::path root_;
    fs::path program_;
    fs::path module_;
    pid_t pid_ = -1;
    std::vector<double> answers_;
};

TEST_P(DamagedModuleTest, WindowAnswersAndTheProgramGoesOn)
{
    const Damage& damage = GetParam();
    const bool stalls = damage.make(module_);
    std::optional<morvane::test::StalledOpen> stall;
    if (stalls) {
        stall.emplace(module_.string());
        ASSERT_TRUE(stall->leased()) << "no lease on " << module_ << ": " << std::strerror(errno);
    }
    PingingClient x;
    const auto startedAt = Clock::now();
    start();

    std::optional<xcb_window_t> window;
    while (!(window = x.viewableWindowOf(pid_))) {
        ASSERT_EQ(ended(), "") << "before its window showed; stderr: " << err();
        ASSERT_LT(Clock::now(), startedAt + stateLimit) << "the window never showed";
        pollfd none {};
        poll(&none, 0, static_cast<int>(pingPace.count()));
    }

    // Init as soon as the window shows: its press brings the module, its click asks for the
    // chime, which must not be lost whatever the module's state.
    clickInit(*window);
    const double clickedMs = msSince(startedAt);
    const bool sounds = stalls || std::string(damage.name) == "Intact";
    if (stalls) {
        ASSERT_NO_FATAL_FAILURE(pingUntil(x, *window, "the module's open waits",
            [] { return morvane::test::StalledOpen::broken(); }));
        ASSERT_NO_FATAL_FAILURE(pingUntil(x, *window,
            "the window has answered for a while with the open stalled", pings(stalledPings)));
        ASSERT_FALSE(cueSounding()) << "a chime sounded before the module was there";
        stall->release();
    }
    if (sounds) {
        ASSERT_NO_FATAL_FAILURE(
            pingUntil(x, *window, "the module has loaded", [this] { return soundThreadRuns(); }));
        ASSERT_NO_FATAL_FAILURE(pingUntil(x, *window, "Init's chime sounds", cueSounding));
        EXPECT_EQ(err(), "");
    } else {
        ASSERT_NO_FATAL_FAILURE(pingUntil(x, *window, "the program says why it has no sound",
            [this] { return err().find('\n') != std::string::npos; }));
        // The line of a missing module, with the reason for this one.
        const std::string line = err();
        const std::string start = "morvane: no sound: " + module_.string() + " ";
        EXPECT_EQ(line.rfind(start, 0), 0U) << line;
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    }
    ASSERT_NO_FATAL_FAILURE(pingUntil(
        x, *window, "the window has answered for a while after the load", pings(settledPings)));

    std::vector<double> sorted = answers_;
    std::sort(sorted.begin(), sorted.end());
    std::printf(
        "[ figure   ] %s: Init clicked %.0f ms after the start; %zu pings answered, median %.1f "
        "ms, longest %.1f ms; stderr: %s\n",
        damage.name, clickedMs, sorted.size(), sorted[sorted.size() / 2], sorted.back(),
        err().empty() ? "nothing\n" : err().c_str());
}

INSTANTIATE_TEST_SUITE_P(Modules, DamagedModuleTest, testing::ValuesIn(damages),
    [](const testing::TestParamInfo<Damage>& info) { return info.param.name; });

} // namespace
