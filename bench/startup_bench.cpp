// Start-up of the main window against a bare Qt Widgets window of the same size and the same
// with one label, in the same binary so that all load the same libraries: the time from fork to
// the first frame drawn and the resident memory then. Each start is a fresh process; the kinds
// alternate, so that each round gives one ratio of the main window against the one-label window
// started next to it under the same load, and the median of those ratios does not depend on
// the machine. Every kind starts as the program does, with the same environment step before
// QApplication (--no-environment leaves it out, to see what it saves).
// The summary ends with the instructions executed up to the first frame, each kind once under
// callgrind: the same on any machine, where times are not (--no-instructions leaves them out).
// Beside the kinds above, the count takes the programs started as processes of their own: the
// one-label and bare-window programs built alone (bench/reference) and the program itself, each
// up to the end of its first QBackingStore::flush, so that the program is also held against a
// reference that loads only Qt Widgets. With --instructions only that is measured; --keep DIR
// keeps the callgrind files for callgrind_annotate.
// Usage: startup_bench [--starts N] [--no-environment] [--no-instructions]
//        startup_bench --instructions [--keep DIR] [--no-environment]
#include "ProcessStats.h"
#include "RandomSource.h"
#include "SilentCues.h"
#include "StartupEnvironment.h"
#include "Summary.h"
#include "SwitchableCues.h"
#include "TimeOfDay.h"
#include "accessibility/AccessibleFactory.h"
#include "common/Fonts.h"
#include "main/Form1.h"
#include "menu/Commands.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QTimer>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using morvane::monotonicNs;
using morvane::statusKb;

constexpr int bareWidth = 698; // the main window's client area, 10470 x 8685 twips
constexpr int bareHeight = 579;
constexpr int warmUps = 1; // per kind, unreported: the first start fills the file cache
constexpr std::array<const char*, 3> kinds { "bare", "label", "form1" };

struct Start {
    double applicationMs = 0; // QApplication constructed
    double builtMs = 0; // window constructed, before show()
    double firstPaintMs = 0;
    double frameMs = 0;
    double rssMb = 0;
    double anonMb = 0;
    double fileMb = 0;
};

// Notes the first paint the window receives and, once that repaint and its flush are over, prints
// the figures and ends the process.
class FirstFrame : public QObject {
public:
    FirstFrame(std::int64_t startNs, bool exitAtFrame)
        : startNs_(startNs)
        , exitAtFrame_(exitAtFrame)
    {
    }

    void noteApplication() { applicationNs_ = monotonicNs(); }
    void noteBuilt() { builtNs_ = monotonicNs(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && paintNs_ == 0) {
            paintNs_ = monotonicNs();
            QTimer::singleShot(0, this, [this] { report(); });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void report()
    {
        const std::int64_t frameNs = monotonicNs();
        auto since = [this](std::int64_t ns) { return double(ns - startNs_) / 1e6; };
        std::printf("%.3f %.3f %.3f %.3f %ld %ld %ld\n", since(applicationNs_), since(builtNs_),
            since(paintNs_), since(frameNs), statusKb("VmRSS"), statusKb("RssAnon"),
            statusKb("RssFile"));
        std::fflush(stdout);
        // Under callgrind the count ends here: tearing the window down is not start-up.
        if (exitAtFrame_)
            _exit(0);
        QCoreApplication::quit();
    }

    std::int64_t startNs_;
    bool exitAtFrame_;
    std::int64_t applicationNs_ = 0;
    std::int64_t builtNs_ = 0;
    std::int64_t paintNs_ = 0;
};

struct ChildOptions {
    bool environment = true;
    bool exitAtFrame = false;
};

int child(
    int argc, char* argv[], const std::string& kind, std::int64_t startNs, ChildOptions options)
{
    std::optional<morvane::FontConfigPreload> fonts;
    if (options.environment) {
        morvane::prepareStartupEnvironment();
        // The bare window draws no text and would never read fontconfig otherwise.
        if (kind != "bare")
            fonts.emplace();
    }
    QApplication app(argc, argv);
    if (fonts)
        fonts->wait();
    FirstFrame watch(startNs, options.exitAtFrame);
    watch.noteApplication();
    morvane::SilentCues cues;
    morvane::MersenneRandom random;
    morvane::SystemTimeOfDay clock;
    morvane::SwitchableCues switchable(cues);
    std::unique_ptr<QWidget> window;
    morvane::RunHistory history;
    std::unique_ptr<morvane::Commands> commands; // goes before the window it hangs on
    if (kind == "form1") {
        // As the program does.
        if (QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
            return 1;
        morvane::installFontSubstitutes();
        morvane::installAccessibleFactory();
        auto form1 = std::make_unique<morvane::Form1>(switchable, random, clock);
        form1->setRunObserver(&history);
        commands = std::make_unique<morvane::Commands>(*form1, history, switchable, clock);
        window = std::move(form1);
    } else {
        window = std::make_unique<QWidget>();
        window->resize(bareWidth, bareHeight);
        // Any text at all loads the font database and one face: the floor for a window that
        // shows words, as opposed to the empty one the targets compare with.
        if (kind == "label")
            (new QLabel(QStringLiteral("Morvane (part 1)"), window.get()))->move(112, 0);
    }
    watch.noteBuilt();
    window->installEventFilter(&watch);
    window->show();
    return app.exec();
}

std::vector<const char*> childArguments(
    const char* self, const char* kind, const char* startNs, bool environment)
{
    std::vector<const char*> args { self, "--child", kind, startNs };
    if (!environment)
        args.push_back("--no-environment");
    return args;
}

bool startOnce(const char* self, const char* kind, bool environment, Start& start)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    const std::string startNs = std::to_string(monotonicNs());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        std::vector<const char*> args = childArguments(self, kind, startNs.c_str(), environment);
        args.push_back(nullptr);
        execv(self, const_cast<char* const*>(args.data()));
        _exit(127);
    }
    close(out[1]);
    std::string text;
    std::array<char, 256> buffer {};
    for (ssize_t n; (n = read(out[0], buffer.data(), buffer.size())) > 0;)
        text.append(buffer.data(), std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    long rss = 0;
    long anon = 0;
    long file = 0;
    if (std::sscanf(text.c_str(), "%lf %lf %lf %lf %ld %ld %ld", &start.applicationMs,
            &start.builtMs, &start.firstPaintMs, &start.frameMs, &rss, &anon, &file)
        != 7)
        return false;
    start.rssMb = double(rss) / 1024.0;
    start.anonMb = double(anon) / 1024.0;
    start.fileMb = double(file) / 1024.0;
    return true;
}

struct Figures {
    double application;
    double built;
    double paint;
    double frame;
    double rss;
    double anon;
    double file;
};

Figures medians(const std::vector<Start>& starts)
{
    auto median = [&](double Start::*field) {
        std::vector<double> values;
        for (const Start& s : starts)
            values.push_back(s.*field);
        return morvane::Summary(values).median();
    };
    return { median(&Start::applicationMs), median(&Start::builtMs), median(&Start::firstPaintMs),
        median(&Start::frameMs), median(&Start::rssMb), median(&Start::anonMb),
        median(&Start::fileMb) };
}

void printTable(int starts, const Figures& bare, const Figures& label, const Figures& form1)
{
    std::printf("| window (median of %d starts) | first frame, x bare | x one-label window "
                "| resident memory, bare + "
                "| start to first frame drawn | of it: QApplication | building the window "
                "| show to first paint | first paint to frame drawn | VmRSS | of it anonymous "
                "| of it file-backed |\n",
        starts);
    std::puts("|---|---|---|---|---|---|---|---|---|---|---|---|");
    auto row = [&](const char* name, const Figures& f) {
        std::printf("| %s | %.2f | %.2f | %+.1f MB | %.1f ms | %.1f ms | %.1f ms | %.1f ms "
                    "| %.1f ms | %.1f MB | %.1f MB | %.1f MB |\n",
            name, f.frame / bare.frame, f.frame / label.frame, f.rss - bare.rss, f.frame,
            f.application, f.built - f.application, f.paint - f.built, f.frame - f.paint, f.rss,
            f.anon, f.file);
    };
    row("bare QWidget 698 x 579", bare);
    row("the same with one QLabel (reference)", label);
    row("Form1", form1);
}

// Per round, the main window's time to its first frame over the one-label window's.
std::vector<double> pairRatios(const std::vector<Start>& label, const std::vector<Start>& form1)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < label.size() && i < form1.size(); ++i)
        ratios.push_back(form1[i].frameMs / label[i].frameMs);
    return ratios;
}

// Instructions callgrind counted in one start of the kind, up to its first frame; -1 on failure.
double instructionsToFirstFrame(
    const char* self, const char* kind, bool environment, const std::string& folder)
{
    const std::string out = folder + "/callgrind.out." + kind;
    const std::string outOption = "--callgrind-out-file=" + out;
    std::vector<const char*> args { "valgrind", "--tool=callgrind", "--quiet", outOption.c_str() };
    for (const char* arg : childArguments(self, kind, "0", environment))
        args.push_back(arg);
    args.push_back("--exit-at-frame");
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(
        &pid, "valgrind", &actions, nullptr, const_cast<char* const*>(args.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    std::ifstream file(out);
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("summary: ", 0) == 0)
            return std::stod(line.substr(9));
    }
    return -1;
}

// Started as processes of their own, as the user starts the program.
struct Program {
    const char* file; // of the callgrind output
    const char* name;
    const char* path;
};
constexpr std::array<Program, 3> programs { {
    { "bare_window", "bare-window program built alone", MORVANE_BARE_WINDOW },
    { "one_label", "one-label program built alone (reference)", MORVANE_ONE_LABEL },
    { "morvane", "the program (morvane)", MORVANE_PROGRAM },
} };
constexpr std::size_t labelProgram = kinds.size() + 1;
constexpr std::size_t theProgram = kinds.size() + 2;
using Counts = std::array<double, kinds.size() + programs.size()>;

// callgrind writes the "totals:" line last.
std::optional<double> completeDump(const std::string& path)
{
    std::ifstream file(path);
    std::optional<double> summary;
    for (std::string line; std::getline(file, line);) {
        if (line.rfind("summary: ", 0) == 0)
            summary = std::stod(line.substr(9));
        else if (line.rfind("totals: ", 0) == 0)
            return summary;
    }
    return std::nullopt;
}

// Instructions callgrind counted in one start of the program, up to the end of its first
// flush of a frame to the window; -1 on failure. The program does not end by itself: it is
// killed once that dump is written.
double instructionsOfProgram(const Program& program, const std::string& folder)
{
    const std::string out = folder + "/callgrind.out." + program.file;
    const std::string outOption = "--callgrind-out-file=" + out;
    const char* args[] = { "valgrind", "--tool=callgrind", "--quiet", outOption.c_str(),
        "--dump-after=QBackingStore::flush*", program.path, nullptr };
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int failed = posix_spawnp(
        &pid, "valgrind", &actions, nullptr, const_cast<char* const*>(args), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return -1;
    // Minutes on a loaded machine; the program's own end would be a failure.
    const std::int64_t deadlineNs = monotonicNs() + 600'000'000'000;
    std::optional<double> count;
    while (!count && monotonicNs() < deadlineNs && waitpid(pid, nullptr, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        count = completeDump(out + ".1");
    }
    if (kill(pid, SIGKILL) == 0)
        waitpid(pid, nullptr, 0);
    return count.value_or(-1);
}

// Instructions to the first frame of each kind and each program, or none when callgrind gave
// none.
std::optional<Counts> countInstructions(const char* self, bool environment, std::string folder)
{
    char scratch[] = "/tmp/startup_bench.XXXXXX";
    const bool keep = !folder.empty();
    if (!keep) {
        if (!mkdtemp(scratch))
            return std::nullopt;
        folder = scratch;
    } else if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) {
        std::perror(folder.c_str());
        return std::nullopt;
    }
    Counts counts {};
    bool complete = true;
    for (std::size_t k = 0; k < counts.size() && complete; ++k) {
        counts[k] = k < kinds.size() ? instructionsToFirstFrame(self, kinds[k], environment, folder)
                                     : instructionsOfProgram(programs[k - kinds.size()], folder);
        complete = counts[k] > 0;
        if (!complete) {
            std::fprintf(stderr, "startup_bench: callgrind gave no count for %s\n",
                k < kinds.size() ? kinds[k] : programs[k - kinds.size()].path);
        }
    }
    if (!keep)
        std::filesystem::remove_all(folder); // the programs' later dumps too
    if (!complete)
        return std::nullopt;
    return counts;
}

constexpr std::array<const char*, kinds.size()> names { "bare QWidget 698 x 579",
    "the same with one QLabel (reference)", "Form1" };

void printInstructions(const Counts& counts)
{
    std::puts("| window (one start under callgrind) | instructions to the first frame | x bare "
              "| x one-label window | x one-label program built alone |");
    std::puts("|---|---|---|---|---|");
    for (std::size_t k = 0; k < counts.size(); ++k) {
        const bool own = k < kinds.size();
        std::printf("| %s | %.1f M | %.2f | %.2f | %.2f |\n",
            own ? names[k] : programs[k - kinds.size()].name, counts[k] / 1e6,
            counts[k] / counts[own ? 0 : kinds.size()], counts[k] / counts[1],
            counts[k] / counts[labelProgram]);
    }
}

// The three figures to hold against the targets, each against the one-label window.
void printSummary(const std::vector<double>& ratios, const Figures& label, const Figures& form1,
    const std::optional<Counts>& counts)
{
    const morvane::Summary r(ratios);
    std::puts("| Form1 against the one-label window | measured |");
    std::puts("|---|---|");
    std::printf("| wall time to the first frame, median of %zu alternating pairs (quartiles; "
                "min to max) | %.2f x (%.2f to %.2f; %.2f to %.2f) |\n",
        ratios.size(), r.median(), r.quantile(0.25), r.quantile(0.75), r.min(), r.max());
    if (counts) {
        std::printf("| instructions to the first frame | %.1f M against %.1f M: %.2f x |\n",
            (*counts)[2] / 1e6, (*counts)[1] / 1e6, (*counts)[2] / (*counts)[1]);
        std::printf("| instructions to the first frame, the program against the one-label "
                    "program built alone | %.1f M against %.1f M: %.2f x |\n",
            (*counts)[theProgram] / 1e6, (*counts)[labelProgram] / 1e6,
            (*counts)[theProgram] / (*counts)[labelProgram]);
    }
    std::printf(
        "| resident memory at the first frame, medians | %+.1f MB (%.1f MB against %.1f MB) "
        "|\n",
        form1.rss - label.rss, form1.rss, label.rss);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc >= 4 && !std::strcmp(argv[1], "--child")) {
        ChildOptions options;
        for (int i = 4; i < argc; ++i) {
            options.environment &= std::strcmp(argv[i], "--no-environment") != 0;
            options.exitAtFrame |= std::strcmp(argv[i], "--exit-at-frame") == 0;
        }
        return child(1, argv, argv[2], std::atoll(argv[3]), options);
    }

    int starts = 15;
    bool instructions = false;
    bool withInstructions = true;
    bool environment = true;
    std::string keep;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--starts") && i + 1 < argc)
            starts = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--instructions"))
            instructions = true;
        else if (!std::strcmp(argv[i], "--keep") && i + 1 < argc)
            keep = argv[++i];
        else if (!std::strcmp(argv[i], "--no-environment"))
            environment = false;
        else if (!std::strcmp(argv[i], "--no-instructions"))
            withInstructions = false;
        else {
            std::fputs("usage: startup_bench [--starts N] [--no-environment] [--no-instructions]\n"
                       "       startup_bench --instructions [--keep DIR] [--no-environment]\n",
                stderr);
            return 2;
        }
    }
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    self[length] = '\0';
    if (instructions) {
        const auto counts = countInstructions(self, environment, keep);
        if (!counts)
            return 1;
        printInstructions(*counts);
        return 0;
    }

    std::array<std::vector<Start>, kinds.size()> figures;
    for (int i = 0; i < warmUps + starts; ++i) {
        // Whichever start follows the bare window's is a few ms quicker than one that follows
        // the main window's (the X server clearing up after it, it seems): the one-label window
        // and the main window take turns in that place.
        const std::array<std::size_t, kinds.size()> order = i % 2 == 0
            ? std::array<std::size_t, kinds.size()> { 0, 1, 2 }
            : std::array<std::size_t, kinds.size()> { 0, 2, 1 };
        for (const std::size_t k : order) {
            Start start;
            if (!startOnce(self, kinds[k], environment, start)) {
                std::fputs("startup_bench: a start gave no figures\n", stderr);
                return 1;
            }
            if (i >= warmUps)
                figures[k].push_back(start);
        }
    }
    const Figures label = medians(figures[1]);
    const Figures form1 = medians(figures[2]);
    printTable(starts, medians(figures[0]), label, form1);
    std::puts("");
    const auto counts
        = withInstructions ? countInstructions(self, environment, keep) : std::nullopt;
    printSummary(pairRatios(figures[1], figures[2]), label, form1, counts);
    return 0;
}
