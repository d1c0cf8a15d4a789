#pragma once

#include "View.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane::test {

// One thing the user or the clock does. Clicks name a button, Advance a number of milliseconds,
// Activate the time of day in milliseconds since midnight that the reseed reads.
struct Step {
    enum class Kind { Click, Activate, Advance };
    Kind kind = Kind::Advance;
    int value = 0;
    friend bool operator==(const Step&, const Step&) = default;
};

using Script = std::vector<Step>;

// A script as text that can be pasted into a regression case or MORVANE_STRESS_SCRIPT:
// "AutoStart +500 Activate:43200500 AutoStop Init Help Exit".
std::string format(const Script& script);
std::optional<Script> parseScript(const std::string& text);

std::string clickName(int button);

} // namespace morvane::test
