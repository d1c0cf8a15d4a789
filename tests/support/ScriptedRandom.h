#pragma once

#include "CuePlayer.h"
#include "RandomSource.h"
#include "TimeOfDay.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace morvane::test {

// Hands out queued draws, then a fixed fallback, and records every reseed.
class ScriptedRandom : public RandomSource {
public:
    void reseed(float seconds) override { seeds.push_back(seconds); }
    float next() override
    {
        if (draws.empty())
            return fallback;
        const float r = draws.front();
        draws.pop_front();
        return r;
    }
    std::deque<float> draws;
    float fallback = 0.25f;
    std::vector<float> seeds;
};

class FixedTimeOfDay : public TimeOfDay {
public:
    float secondsSinceMidnight() override { return seconds; }
    float seconds = 43200.5f;
};

class RecordingCues : public CuePlayer {
public:
    void playCue(const std::string& fileName) override
    {
        played.push_back(fileName);
        if (log)
            log->push_back("cue " + fileName);
        if (onCue)
            onCue(fileName);
    }
    std::vector<std::string> played;
    std::vector<std::string>* log = nullptr; // shared with the view to check the order of calls
    std::function<void(const std::string&)> onCue; // sees the window as the cue starts
};

} // namespace morvane::test
