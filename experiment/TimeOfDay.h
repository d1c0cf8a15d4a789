#pragma once

namespace morvane {

class TimeOfDay {
public:
    virtual ~TimeOfDay() = default;
    virtual float secondsSinceMidnight() = 0;
};

// Local wall-clock time, as the user reads it.
class SystemTimeOfDay final : public TimeOfDay {
public:
    float secondsSinceMidnight() override;
};

} // namespace morvane
