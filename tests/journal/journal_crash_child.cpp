// The program's lesson without its windows, for journal_crash_test to kill: the real Experiment on
// the virtual clock, its RunHistory and a Journal in the folder given, playing runs cut short by
// Init, complete runs, batches of quick runs and now and then a fresh lesson, drawn from the
// seed given, until it is killed. Each kept run is reported on descriptor 3 ("c 1221...") before
// the next step, and each fresh lesson as "L", so that the parent knows what was kept.
// Usage: journal_crash_child FOLDER SEED [JOURNAL TO REOPEN FIRST] [STEPS, default no end]

#include "ExperimentRig.h"
#include "Journal.h"

#include <cerrno>
#include <cstdlib>
#include <random>
#include <string>
#include <unistd.h>

using namespace morvane;

namespace {

constexpr int reportFd = 3;

void report(const std::string& line)
{
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t wrote = ::write(reportFd, line.data() + done, line.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            std::_Exit(3);
        done += static_cast<std::size_t>(wrote);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return 2;
    test::ExperimentRig rig;
    RunHistory history;
    rig.experiment.setRunObserver(&history);
    // Added first, as the program adds it: a run is in the journal before it is reported.
    Journal journal(history, argv[1]);
    std::size_t reported = 0;
    history.addListener([&](RunHistory::Change change) {
        if (change == RunHistory::Change::LessonCleared) {
            reported = 0;
            report("L\n");
            return;
        }
        std::string lines;
        for (; reported < history.kept().size(); ++reported) {
            const Run& run = history.kept()[reported];
            if (run.opened)
                continue;
            lines += run.quick ? "q " : "c ";
            for (const std::int8_t face : run.faces)
                lines += static_cast<char>('0' + face);
            lines += '\n';
        }
        if (!lines.empty())
            report(lines);
    });
    if (argc > 3 && argv[3][0] != '\0') {
        Lesson earlier = readLesson(argv[3]);
        history.addOpenedRuns(std::move(earlier.runs));
    }
    const long steps = argc > 4 ? std::atol(argv[4]) : -1;

    std::mt19937 draw(static_cast<std::mt19937::result_type>(std::atol(argv[2])));
    MersenneRandom quick;
    quick.reseed(static_cast<float>(std::atol(argv[2]) % 86400));
    std::uniform_real_distribution<float> face(0.0f, 1.0f);
    std::uniform_int_distribution<int> action(0, 19);
    std::uniform_int_distribution<int> tosses(1, tossesPerRun);
    for (long step = 0; steps < 0 || step < steps; ++step) {
        const int what = action(draw);
        if (what < 3) {
            history.addQuickRuns(quick);
        } else if (what == 3) {
            history.clearKept();
        } else {
            // Some tosses, or to the end, then Init: the run is kept at toss 100 or at Init.
            const int left = tossesPerRun - rig.state().tossNo + 1;
            const int n = what < 8 ? left : std::min(tosses(draw), left);
            for (int i = 0; i < n; ++i)
                rig.random.draws.push_back(face(draw));
            if (!rig.playTosses(n))
                return 4;
            if (rig.view.isButtonEnabled(Button::Command5))
                rig.experiment.Command5_Click();
            rig.experiment.Command2_Click();
        }
    }
    journal.waitSynced();
    return 0;
}
