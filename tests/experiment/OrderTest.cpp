#include "EnabledStateOracle.h"
#include "ExperimentRig.h"
#include "Steps.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <variant>
#include <vector>

using namespace morvane;
using namespace morvane::test;
using namespace morvane::test::steps;

namespace {

// Every handler sets the controls one after another, and the window shows each step; a handler
// that ends in the right state by a different road flashes the wrong picture or button on the way.
using Ops = std::vector<std::string>;

Ops operator+(Ops a, const Ops& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The switches an event sets, in the order given here, each on or off as the enabled-state
// oracle has it for that event; the orders are this test's, the states the oracle's.
using Control = std::variant<Button, Timer>;
Ops switched(Event event, std::initializer_list<Control> order)
{
    Ops ops;
    for (const Control& control : order) {
        const int index = std::visit([](auto c) { return switchIndex(c); }, control);
        const std::optional<bool> on = setBy(event, index);
        const std::string name = std::visit([](auto c) { return test::name(c); }, control);
        if (!on)
            ADD_FAILURE() << "the oracle's row leaves " << name << " alone";
        ops.push_back((on.value_or(false) ? "enable " : "disable ") + name);
    }
    return ops;
}

using B = Button;
using T = Timer;

const Ops autoStart = switched(Event::AutoStart,
    { B::Command1, B::Command2, B::Command3, B::Command4, B::Command5, B::Command6, T::Timer1,
        T::Timer2, T::Timer3 });

const Ops autoStop = switched(Event::AutoStop,
    { T::Timer1, T::Timer2, T::Timer3, B::Command2, B::Command3, B::Command4, B::Command5,
        B::Command6 });

// Steps 1 to 7 of the toss: buttons, both coins hidden, colour, balance, face, drawn coin.
Ops tossWrites(int column, bool front, const std::string& balance)
{
    const std::string cell = std::to_string(column);
    return switched(Event::Toss, { B::Command1, B::Command2, B::Command4 })
        + Ops { "hide coin(1)", "hide coin(2)",
              "colour Labme(" + cell + ") = " + (front ? "0,0,255" : "255,0,0"),
              "tm(" + cell + ") = " + balance, "Labme(" + cell + ") = " + (front ? "表" : "裏"),
              front ? "show coin(1)" : "show coin(2)" };
}

const Ops completes = switched(
    Event::LastToss, { B::Command3, B::Command4, B::Command5, T::Timer1, T::Timer2, T::Timer3 });
const Ops stopsTheFlip = switched(Event::Toss, { T::Timer1 });
const Ops coinStop = switched(Event::Toss, { T::Timer1, T::Timer2 });

Ops init()
{
    Ops ops { "cue pinpon.wav", "hide coin(1)", "hide coin(2)", "show coin(1)" };
    for (int k = 1; k <= tossesPerRun; ++k)
        ops = ops
            + Ops { "Labme(" + std::to_string(k) + ") = ", "tm(" + std::to_string(k) + ") = " };
    return ops
        + switched(Event::Init,
            { B::Command1, B::Command3, B::Command4, T::Timer1, T::Timer2, T::Timer3 });
}

struct OrderCase {
    const char* name;
    Step before;
    Step action;
    Ops expected;
};

void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

void restingAfterFrontAndBack(ExperimentRig& rig)
{
    rig.random.draws = { 0.1f, 0.9f };
    rig.playTosses(2);
}
void backsFromNowOn(ExperimentRig& rig)
{
    rig.random.fallback = 0.9f;
}
void drawsFront(ExperimentRig& rig)
{
    rig.random.draws = { 0.0f };
}
void drawsBack(ExperimentRig& rig)
{
    rig.random.draws = { 0.5f };
}
class HandlerOrder : public ::testing::TestWithParam<OrderCase> { };

TEST_P(HandlerOrder, SetsTheControlsInItsOrder)
{
    ExperimentRig rig;
    GetParam().before(rig);
    rig.view.log.clear();
    GetParam().action(rig);
    EXPECT_EQ(rig.view.log, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerOrder,
    ::testing::Values(
        OrderCase { "LoadTouchesNoControl", fresh, [](auto& r) { r.experiment.Form1_Load(); }, {} },
        OrderCase { "ActivateTouchesNoControl", spinning,
            [](auto& r) { r.experiment.Form1_Activate(); }, {} },
        OrderCase { "AutoStartFromFresh", fresh, clickAutoStart, autoStart },
        OrderCase { "Timer3TickInARest", restingAfterFrontAndBack, timer3Tick, autoStart },
        OrderCase { "AutoStopWhileSpinning", spinning, clickAutoStop, autoStop },
        OrderCase { "FlipFromTheFront", spinning, timer1Tick, { "hide coin(1)", "show coin(2)" } },
        OrderCase { "FlipFromTheBack", then(spinning, timer1Tick), timer1Tick,
            { "hide coin(2)", "show coin(1)" } },
        // frame is still 1 after a back toss, so the first flip hides the hidden front.
        OrderCase { "FirstFlipAfterABackToss", then(drawsBack, tossStep), timer1Tick,
            { "hide coin(1)", "show coin(2)" } },
        OrderCase { "TossStepFront", then(spinning, drawsFront), tossStep,
            tossWrites(1, true, "1") + stopsTheFlip },
        OrderCase { "TossStepBack", then(spinning, drawsBack), tossStep,
            tossWrites(1, false, "-1") + stopsTheFlip },
        OrderCase { "Timer2TickOnColumn3",
            then(then(restingAfterFrontAndBack, timer3Tick), drawsBack), timer2Tick,
            tossWrites(3, false, "-1") + stopsTheFlip + coinStop },
        OrderCase { "TossStepFillingColumn100",
            then(then(backsFromNowOn, spinningForColumn100), drawsFront), tossStep,
            tossWrites(100, true, "-98") + completes + stopsTheFlip },
        OrderCase { "Timer2TickFillingColumn100",
            then(then(backsFromNowOn, spinningForColumn100), drawsBack), timer2Tick,
            tossWrites(100, false, "-100") + completes + stopsTheFlip + coinStop },
        OrderCase { "InitWhenFresh", fresh, clickInit, init() },
        // The front shows after Init even when the last toss left the back on screen.
        OrderCase { "InitInTheRestAfterABackToss", restingAfterFrontAndBack, clickInit, init() }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
