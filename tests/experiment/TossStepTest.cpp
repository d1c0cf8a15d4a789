/*
 * Drives the experiment's handlers and checks the state, table cells, pictures and seeds they
 * leave behind. Some tests call a handler directly, which runs a single step with no time passing;
 * others let the virtual clock fire the timers through spin, toss and rest. Draws are scripted
 * before the handler that uses them, and once the list is empty the fallback answers, so the
 * expected faces and balances can be worked out by hand.
 */
#include "ExperimentRig.h"

#include <gtest/gtest.h>

using namespace morvane;
using namespace morvane::test;

namespace {

// GoogleTest builds a new fixture for each test, so no draws, clock time or table cells carry
// over.
class TossStep : public ::testing::Test {
protected:
    ExperimentRig rig;
};

TEST(Load, SetsTheStartValues)
{
    ExperimentRig rig;
    const RunState& s = rig.state();
    EXPECT_EQ(s.tossNo, 1);
    EXPECT_EQ(s.frame, 1);
    EXPECT_EQ(s.face, 1);
    EXPECT_EQ(s.change, 0);
    EXPECT_EQ(s.faceText[0], "");
    EXPECT_EQ(s.faceText[1], "表");
    EXPECT_EQ(s.faceText[2], "裏");
}

struct FaceCase {
    const char* name;
    float draw;
    int face;
};

class FaceRule : public ::testing::TestWithParam<FaceCase> { };

TEST_P(FaceRule, HalfOrMoreIsBack)
{
    ExperimentRig rig;
    rig.random.draws = { GetParam().draw };
    rig.experiment.Command1_Click();
    EXPECT_EQ(rig.state().face, GetParam().face);
}

// The two odd literals are the floats just below 0.5 and just below 1, so the cases sit directly
// on both sides of the threshold and at the top of the range.
INSTANTIATE_TEST_SUITE_P(Draws, FaceRule,
    ::testing::Values(FaceCase { "zero", 0.0f, 1 }, FaceCase { "justBelowHalf", 0.49999997f, 1 },
        FaceCase { "half", 0.5f, 2 }, FaceCase { "largestBelowOne", 0.99999994f, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TossStep, BalanceGoesNegativeInPlainDecimal)
{
    rig.random.fallback = 0.75f;
    rig.playTosses(12);
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(rig.view.tm(k), std::to_string(-k));
        EXPECT_EQ(rig.view.labme(k), "裏");
        EXPECT_EQ(rig.view.labmeColour(k), lightRed);
    }
    EXPECT_EQ(rig.view.tm(12), "-12");
}

TEST_F(TossStep, EqualFacesInARowEachMoveTheBalanceAndColourOnlyTheirCell)
{
    // Front adds one and back takes one: 0.1 gives 1, 0.2 gives 2, 0.9 gives 1 and 0.3 gives 2.
    rig.random.draws = { 0.1f, 0.2f, 0.9f, 0.3f };
    rig.playTosses(4);
    EXPECT_EQ(rig.view.tm(1), "1");
    EXPECT_EQ(rig.view.tm(2), "2");
    EXPECT_EQ(rig.view.tm(3), "1");
    EXPECT_EQ(rig.view.tm(4), "2");
    EXPECT_EQ(rig.view.labmeColour(2), lightBlue);
    EXPECT_EQ(rig.view.labmeColour(3), lightRed);
    // Column 5 has had no toss, so a colour written one cell too far would show here.
    EXPECT_EQ(rig.view.labmeColour(5), Rgb {});
}

TEST_F(TossStep, HundredthTossCompletesTheRun)
{
    rig.random.fallback = 0.4f;
    rig.playTosses(100);
    // Other tosses move tossNo on to the next column, as three tosses leave it at 4; the last one
    // leaves it at 100, so it never points past the table.
    EXPECT_EQ(rig.state().tossNo, 100);
    EXPECT_EQ(rig.state().change, 100);
    EXPECT_EQ(rig.view.tm(100), "100");
    EXPECT_EQ(rig.clock.nextDue(), -1) << "a timer is still on";
    EXPECT_TRUE(rig.view.enabled(Button::Command2));
    EXPECT_TRUE(rig.view.enabled(Button::Command3));
    EXPECT_FALSE(rig.view.enabled(Button::Command4));
    EXPECT_FALSE(rig.view.enabled(Button::Command5));
    EXPECT_FALSE(rig.view.enabled(Button::Command6));
    EXPECT_TRUE(rig.view.coinVisible(1));
    EXPECT_FALSE(rig.view.coinVisible(2));
}

TEST(Flip, AlternatesThePicturesAndWraps)
{
    ExperimentRig rig;
    rig.experiment.Timer1_Timer();
    EXPECT_EQ(rig.state().frame, 2);
    EXPECT_FALSE(rig.view.coinVisible(1));
    EXPECT_TRUE(rig.view.coinVisible(2));
    rig.experiment.Timer1_Timer();
    EXPECT_EQ(rig.state().frame, 1);
    EXPECT_TRUE(rig.view.coinVisible(1));
    EXPECT_FALSE(rig.view.coinVisible(2));
}

TEST(Flip, FirstTickAfterABackTossLeavesThePictureAlone)
{
    // The toss shows coin(face) without setting frame, so the first flip of the next spin hides
    // the picture that is already hidden and shows the back again.
    ExperimentRig rig;
    rig.random.draws = { 0.9f };
    rig.experiment.Timer1_Timer(); // frame 2
    rig.experiment.Timer1_Timer(); // frame 1
    rig.experiment.Command1_Click(); // back shows, frame stays 1
    rig.experiment.Timer1_Timer();
    EXPECT_EQ(rig.state().frame, 2);
    EXPECT_TRUE(rig.view.coinVisible(2));
    EXPECT_FALSE(rig.view.coinVisible(1));
}

TEST(Activate, ReseedsFromTheTimeOfDayAndLeavesTheRunAlone)
{
    ExperimentRig rig;
    rig.random.fallback = 0.6f;
    rig.playTosses(3);
    rig.timeOfDay.seconds = 61234.25f;
    rig.view.log.clear();
    rig.experiment.Form1_Activate();
    EXPECT_EQ(rig.random.seeds.back(), 61234.25f);
    EXPECT_EQ(rig.state().tossNo, 4);
    EXPECT_EQ(rig.state().change, -3);
    EXPECT_TRUE(rig.view.log.empty()) << "reseeding touched a control";
    // playTosses stops as the third toss lands, so the fourth is due after a rest of 250 ms and a
    // spin of 500 ms.
    rig.clock.advance(750);
    EXPECT_EQ(rig.filled(), 4) << "the run stopped after the reseed";
}

// A start the window system never activates reseeds once when the window has been shown; one it
// activates reseeds on the activation alone, and every later activation reseeds again.
struct StartCase {
    const char* name;
    std::vector<const char*> events; // "activate" or "shown", in order
    std::size_t seeds;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of raw bytes.
void PrintTo(const StartCase& c, std::ostream* os)
{
    *os << c.name;
}

class Start : public ::testing::TestWithParam<StartCase> { };

TEST_P(Start, ReseedsOnceWithoutActivation)
{
    // Wired by hand, so that the only window events after the load are those the case lists. The
    // experiment is declared last and is therefore destroyed before the objects it was given.
    VirtualClock clock;
    FakeView view { clock };
    ScriptedRandom random;
    FixedTimeOfDay timeOfDay;
    RecordingCues cues;
    Experiment experiment { view, cues, random, timeOfDay };
    experiment.Form1_Load();
    // Set after Form1_Load, so the check on the first seed also shows that the seed was read at an
    // event and not during the load.
    timeOfDay.seconds = 3600.5f;
    // Copying each entry into a std::string makes the comparison below compare text, not pointers.
    for (const std::string event : GetParam().events) {
        if (event == "activate")
            experiment.Form1_Activate();
        else
            experiment.Form1_Shown();
    }
    EXPECT_EQ(random.seeds.size(), GetParam().seeds);
    // EXPECT_EQ above does not end the test, and front() on an empty vector is undefined.
    if (!random.seeds.empty()) {
        EXPECT_EQ(random.seeds.front(), 3600.5f);
    }
    EXPECT_TRUE(view.log.empty()) << "reseeding touched a control";
}

INSTANTIATE_TEST_SUITE_P(Starts, Start,
    ::testing::Values(StartCase { "NeverActivated", { "shown" }, 1 },
        StartCase { "ActivatedBeforeShown", { "activate", "shown" }, 1 },
        StartCase { "ActivatedAfterShown", { "shown", "activate" }, 2 },
        StartCase { "ShownTwiceNeverActivated", { "shown", "shown" }, 1 },
        StartCase { "EveryActivation", { "activate", "shown", "activate" }, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

// Two starts a second apart that are never activated toss differently.
TEST(NeverActivated, StartsASecondApartTossDifferently)
{
    const auto faces = [](float seconds) {
        VirtualClock clock;
        FakeView view { clock };
        MersenneRandom random;
        FixedTimeOfDay timeOfDay;
        timeOfDay.seconds = seconds;
        RecordingCues cues;
        Experiment experiment { view, cues, random, timeOfDay };
        // Without this link the clock's ticks would not reach the experiment and no column would
        // fill.
        clock.setTickHandler([&](Timer timer) { experiment.onTimer(timer); });
        experiment.Form1_Load();
        experiment.Form1_Shown();
        experiment.Command4_Click();
        // Stops once column 20 is written, at 500 + 750 * 19 = 14,750 ms, well before the run is
        // complete.
        clock.runUntil([&] { return !view.labme(20).empty(); });
        std::string drawn;
        for (int k = 1; k <= 20; ++k)
            drawn += view.labme(k);
        return drawn;
    };
    EXPECT_NE(faces(36000.0f), faces(36001.0f));
}

} // namespace
