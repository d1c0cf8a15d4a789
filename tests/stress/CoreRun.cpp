/*
 * Sends the same events to the real handlers and to a reference model and stops at the first
 * difference. Clicks, activations and timer ticks all pass through deliver(), which runs the
 * handler, applies the event to the model and then has check() compare the two. Ticks arrive
 * through the clock's callback while play() advances the time. The first failure is kept in
 * violation_; from then on events are ignored and play() returns false.
 */
#include "CoreRun.h"

#include <charconv>
#include <cstdio>

namespace morvane::test {

namespace {

constexpr int startOfDayMs = 43'200'500; // the activation that follows the first showing

const std::string& faceText(int face)
{
    // Static, because the function returns a reference.
    static const std::string front = "表";
    static const std::string back = "裏";
    return face == 1 ? front : back;
}

// The fake view logs every operation; these are the ones that write into the table.
bool writesTable(const std::vector<std::string>& log)
{
    for (const std::string& call : log)
        if (call.starts_with("Labme(") || call.starts_with("tm(") || call.starts_with("colour"))
            return true;
    return false;
}

Rgb faceColour(int face)
{
    return face == 1 ? Rgb { 0, 0, 255 } : Rgb { 255, 0, 0 };
}

std::string onOff(bool on)
{
    return on ? "enabled" : "disabled";
}

std::string quoted(const std::string& s)
{
    return '"' + s + '"';
}

} // namespace

void Coverage::add(const Coverage& other)
{
    for (int p = 0; p < phaseCount; ++p)
        for (int e = 0; e < eventCount; ++e)
            taken[p][e] += other.taken[p][e];
    coincidentTicks += other.coincidentTicks;
}

// The faults are set before Form1_Load() so that they also cover switches made while loading.
// Loading does not go through deliver(); its effects are first checked after the activation, which
// is also the first event counted. The clock's callback keeps `this`, so the object must stay
// where it was built.
CoreRun::CoreRun(std::uint64_t drawSeed, const Faults& faults)
    : random_(drawSeed)
{
    faulty_.dropButton = faults.dropButton;
    faulty_.dropTimer = faults.dropTimer;
    clock_.setTickHandler([this](Timer timer) { tick(timer); });
    experiment_.Form1_Load();
    activate(startOfDayMs);
}

bool CoreRun::play(const Step& step)
{
    switch (step.kind) {
    case Step::Kind::Click:
        click(step.value);
        break;
    case Step::Kind::Activate:
        activate(step.value);
        break;
    case Step::Kind::Advance:
        // One advance can fire many ticks, each checked on its own in deliver().
        clock_.advance(step.value);
        break;
    }
    return !violation_;
}

void CoreRun::click(int button)
{
    // The model can decide this because the last check found its buttons equal to the view's.
    if (violation_ || !model_.on(static_cast<Button>(button)))
        return;
    switch (button) {
    case 2:
        deliver(Event::Init, [this] { experiment_.Command2_Click(); });
        break;
    case 4:
        deliver(Event::AutoStart, [this] { experiment_.Command4_Click(); });
        break;
    case 5:
        deliver(Event::AutoStop, [this] { experiment_.Command5_Click(); });
        break;
    case 6: // a cue and the help window; nothing of the run changes
        deliver(Event::Help, [this] { experiment_.Command6_Click(); });
        break;
    case 3: // ending the program is the shell's; here it only has to be possible
        // No handler runs; only the model judges whether the event is possible now.
        deliver(Event::Exit, [] {});
        break;
    default:
        break;
    }
}

void CoreRun::activate(int msSinceMidnight)
{
    // Set before the handler runs, since checkOutside() expects the reseed to use exactly this
    // value: 43'200'500 ms becomes 43200.5.
    timeOfDay_.seconds = static_cast<float>(msSinceMidnight) / 1000.0f;
    deliver(Event::Activate, [this] { experiment_.Form1_Activate(); });
}

void CoreRun::tick(Timer timer)
{
    if (violation_)
        return;
    // Two ticks in the same millisecond add one, three add two.
    if (clock_.now() == lastTickAt_)
        ++coverage_.coincidentTicks;
    lastTickAt_ = clock_.now();
    // Unlike a click on a disabled button, which is skipped, a tick from a disabled timer is a
    // failure: the clock should not have sent it.
    if (!model_.on(timer)) {
        fail(name(timer) + " ticked while disabled");
        return;
    }
    switch (timer) {
    case Timer::Timer1:
        deliver(Event::Flip, [this] { experiment_.Timer1_Timer(); });
        break;
    case Timer::Timer2:
        // Timer2 does not stand for one fixed event, so the model is asked which one this tick is.
        deliver(model_.tickEvent(timer), [this] { experiment_.Timer2_Timer(); });
        break;
    case Timer::Timer3:
        deliver(Event::Cycle, [this] { experiment_.Timer3_Timer(); });
        break;
    }
}

void CoreRun::deliver(Event event, const std::function<void()>& handler)
{
    if (violation_)
        return;
    ++events_;
    // Saved now because apply() may move the model to another phase, while the trace, coverage and
    // messages need the one the event began in.
    const Phase from = model_.phase();
    handler();
    // Recorded before the checks, so in a failing run the event stands in the trace just ahead of
    // its "FAILED" line.
    if (tracing_) {
        std::string line = "t=" + std::to_string(clock_.now()) + " " + name(event);
        if (event == Event::Toss || event == Event::LastToss)
            line += " (draw " + std::to_string(random_.last) + ")";
        trace_.push_back(line + " in " + name(from));
    }
    // The handler has to run first: the model is given the draw that the handler left in
    // random_.last.
    if (auto error = model_.apply(event, random_.last)) {
        fail("reference model: " + *error);
        return;
    }
    // Reached only for events the model accepted.
    ++coverage_.taken[static_cast<int>(from)][static_cast<int>(event)];
    if (auto error = check())
        fail(*error + " after " + name(event) + " in " + name(from));
    // checkTable() looks for table writes in this log, so it must hold one event's calls at a
    // time.
    view_.log.clear();
}

void CoreRun::fail(std::string what)
{
    if (tracing_)
        trace_.push_back("FAILED: " + what);
    violation_ = std::move(what);
}

std::optional<std::string> CoreRun::check() const
{
    // The first error wins. checkFields() comes before checkTable(), which relies on tossNo to
    // tell filled columns from empty ones.
    for (auto part : { &CoreRun::checkSwitches, &CoreRun::checkFields, &CoreRun::checkCoins,
             &CoreRun::checkTable, &CoreRun::checkOutside })
        if (auto error = (this->*part)())
            return error;
    return std::nullopt;
}

std::optional<std::string> CoreRun::checkSwitches() const
{
    for (int b = 1; b <= buttonCount; ++b) {
        const auto button = static_cast<Button>(b);
        // Handlers write through faulty_, but this reads the view behind it, so a switch dropped
        // on the way shows up as a difference.
        if (view_.enabled(button) != model_.on(button))
            return "enabled state: " + name(switchIndex(button)) + " is "
                + onOff(view_.enabled(button)) + ", the model says " + onOff(model_.on(button));
    }
    for (int t = 1; t <= timerCount; ++t) {
        const auto timer = static_cast<Timer>(t);
        if (clock_.isEnabled(timer) != model_.on(timer))
            return "enabled state: " + name(switchIndex(timer)) + " is "
                + onOff(clock_.isEnabled(timer)) + ", the model says " + onOff(model_.on(timer));
    }
    return std::nullopt;
}

std::optional<std::string> CoreRun::checkFields() const
{
    const RunState& s = experiment_.state();
    // The ranges are tested without the model, so they would catch a mistake that both sides
    // share.
    if (s.tossNo < 1 || s.tossNo > 100)
        return "range: tossNo is " + std::to_string(s.tossNo);
    if (s.change < -100 || s.change > 100)
        return "range: change is " + std::to_string(s.change);
    if (s.tossNo != model_.tossNo() || s.change != model_.change() || s.frame != model_.frame())
        return "fields: tossNo/change/frame are " + std::to_string(s.tossNo) + "/"
            + std::to_string(s.change) + "/" + std::to_string(s.frame) + ", the model says "
            + std::to_string(model_.tossNo()) + "/" + std::to_string(model_.change()) + "/"
            + std::to_string(model_.frame());
    return std::nullopt;
}

std::optional<std::string> CoreRun::checkCoins() const
{
    const bool one = view_.coinVisible(1);
    const bool two = view_.coinVisible(2);
    // Exactly one coin may show; after this, `one` alone tells which.
    if (one == two)
        return std::string("coins: ") + (one ? "both" : "neither") + " visible";
    if ((one ? 1 : 2) != model_.coinShown())
        return "coins: coin(" + std::to_string(one ? 1 : 2) + ") shows, the model says coin("
            + std::to_string(model_.coinShown()) + ")";
    return std::nullopt;
}

std::optional<std::string> CoreRun::checkTable() const
{
    // Most events are flips; a table that nothing wrote to and whose filled part did not move
    // still holds what the last full check saw.
    const TableMark mark { experiment_.state().tossNo, model_.complete() };
    if (!writesTable(view_.log) && mark == checkedTable_)
        return std::nullopt;
    // Storing the mark before the columns are checked does no harm: an error ends the run, so the
    // mark is not consulted again.
    checkedTable_ = mark;
    // Starting from 0 means that column 1 must hold 1 or -1.
    int previous = 0;
    for (int k = 1; k <= 100; ++k)
        if (auto error = checkColumn(k, previous))
            return "table: column " + std::to_string(k) + " " + *error;
    return std::nullopt;
}

std::optional<std::string> CoreRun::checkColumn(int k, int& previous) const
{
    // tossNo is the column of the next toss: at 5, columns 1 to 4 are filled. It stops at 100, so
    // column 100 counts as filled only through complete().
    const bool filled = k < experiment_.state().tossNo || model_.complete();
    const std::string& face = view_.labme(k);
    const std::string& balance = view_.tm(k);
    if (!filled) {
        if (!face.empty() || !balance.empty())
            return "should be empty but holds " + quoted(face) + " / " + quoted(balance);
        return std::nullopt;
    }
    const int want = model_.face(k);
    if (want == 0)
        return "is filled without a toss in the model";
    if (face != faceText(want) || view_.labmeColour(k) != faceColour(want))
        return "shows " + quoted(face) + " in the wrong text or colour, the model says "
            + quoted(faceText(want));
    int value = 0;
    // The whole text must be a number, so an empty string, a leading plus or trailing characters
    // are refused. Comparing the text with the model's then settles its exact form.
    const auto [end, error]
        = std::from_chars(balance.data(), balance.data() + balance.size(), value);
    if (error != std::errc {} || end != balance.data() + balance.size()
        || balance != model_.balance(k))
        return "balance " + quoted(balance) + ", the model says " + quoted(model_.balance(k));
    // Each toss moves the balance by one, so after 3 only 2 or 4 can follow. This is checked apart
    // from the model's own figures.
    if (value - previous != 1 && previous - value != 1)
        return "balance " + balance + " does not differ by one from its neighbour "
            + std::to_string(previous);
    previous = value;
    return std::nullopt;
}

std::optional<std::string> CoreRun::checkOutside() const
{
    if (static_cast<int>(cues_.played.size()) != model_.cuesPlayed())
        return "cues: " + std::to_string(cues_.played.size()) + " played, the model says "
            + std::to_string(model_.cuesPlayed());
    if (!cues_.played.empty() && cues_.played.back() != "pinpon.wav")
        return "cues: played " + cues_.played.back();
    // One reseed is expected for each activation the model has counted.
    if (random_.reseeds != model_.activations())
        return "reseeds: " + std::to_string(random_.reseeds) + ", the model says "
            + std::to_string(model_.activations());
    // Exact comparison of floats works here because the seed should be the same stored value, with
    // no arithmetic in between.
    if (random_.lastReseed != timeOfDay_.seconds)
        return "reseeds: seeded with " + std::to_string(random_.lastReseed) + " instead of "
            + std::to_string(timeOfDay_.seconds);
    return std::nullopt;
}

} // namespace morvane::test
