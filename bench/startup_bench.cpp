// Start-up of the main window against a bare Qt Widgets window of the same size, in the same
// binary so that both load the same libraries: the time from fork to the first frame drawn and
// the resident memory then. Each start is a fresh process; the two kinds alternate.
// Usage: startup_bench [--starts N]
#include "Fonts.h"
#include "Form1.h"
#include "ProcessStats.h"
#include "RandomSource.h"
#include "SilentCues.h"
#include "Summary.h"
#include "TimeOfDay.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using morvane::monotonicNs;
using morvane::statusKb;

constexpr int bareWidth = 698; // the main window's client area, 10470 x 8685 twips
constexpr int bareHeight = 579;
constexpr int warmUps = 1; // per kind, unreported: the first start fills the file cache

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
    explicit FirstFrame(std::int64_t startNs)
        : startNs_(startNs)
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
        QCoreApplication::quit();
    }

    std::int64_t startNs_;
    std::int64_t applicationNs_ = 0;
    std::int64_t builtNs_ = 0;
    std::int64_t paintNs_ = 0;
};

int child(int argc, char* argv[], const std::string& kind, std::int64_t startNs)
{
    QApplication app(argc, argv);
    FirstFrame watch(startNs);
    watch.noteApplication();
    morvane::SilentCues cues;
    morvane::MersenneRandom random;
    morvane::SystemTimeOfDay clock;
    std::unique_ptr<QWidget> window;
    if (kind == "form1") {
        morvane::installFontSubstitutes(); // as the program does
        window = std::make_unique<morvane::Form1>(cues, random, clock);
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

bool startOnce(const char* self, const char* kind, Start& start)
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
        execl(self, self, "--child", kind, startNs.c_str(), static_cast<char*>(nullptr));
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
    std::printf("| window (median of %d starts) | first frame, x bare | resident memory, bare + "
                "| start to first frame drawn | of it: QApplication | building the window "
                "| show to first paint | first paint to frame drawn | VmRSS | of it anonymous "
                "| of it file-backed |\n",
        starts);
    std::puts("|---|---|---|---|---|---|---|---|---|---|---|");
    auto row = [](const char* name, const Figures& f, const Figures& base) {
        std::printf("| %s | %.2f | %+.1f MB | %.1f ms | %.1f ms | %.1f ms | %.1f ms | %.1f ms "
                    "| %.1f MB | %.1f MB | %.1f MB |\n",
            name, f.frame / base.frame, f.rss - base.rss, f.frame, f.application,
            f.built - f.application, f.paint - f.built, f.frame - f.paint, f.rss, f.anon, f.file);
    };
    row("bare QWidget 698 x 579", bare, bare);
    row("the same with one QLabel (reference)", label, bare);
    row("Form1", form1, bare);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 4 && !std::strcmp(argv[1], "--child"))
        return child(1, argv, argv[2], std::atoll(argv[3]));

    int starts = 10;
    if (argc == 3 && !std::strcmp(argv[1], "--starts"))
        starts = std::max(1, std::atoi(argv[2]));
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0)
        return 1;
    self[length] = '\0';

    constexpr std::array<const char*, 3> kinds { "bare", "label", "form1" };
    std::array<std::vector<Start>, kinds.size()> figures;
    for (int i = 0; i < warmUps + starts; ++i) {
        for (std::size_t k = 0; k < kinds.size(); ++k) {
            Start start;
            if (!startOnce(self, kinds[k], start)) {
                std::fputs("startup_bench: a start gave no figures\n", stderr);
                return 1;
            }
            if (i >= warmUps)
                figures[k].push_back(start);
        }
    }
    printTable(starts, medians(figures[0]), medians(figures[1]), medians(figures[2]));
    return 0;
}
