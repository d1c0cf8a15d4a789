#include "MediaControl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvane {
namespace {

// The control's own names for its commands, written out here so that a renamed or reordered
// command shows up as a changed setting.
std::string nameOf(MediaCommand command)
{
    switch (command) {
    case MediaCommand::Stop:
        return "Stop";
    case MediaCommand::Close:
        return "Close";
    case MediaCommand::Open:
        return "Open";
    case MediaCommand::Sound:
        return "Sound";
    }
    return "unknown " + std::to_string(static_cast<int>(command));
}

class RecordingMediaControl : public MediaControl {
public:
    void setCommand(MediaCommand command) override
    {
        settings.push_back("Command=" + nameOf(command));
    }
    void setFileName(const std::string& fileName) override
    {
        settings.push_back("FileName=" + fileName);
    }

    std::vector<std::string> settings;
};

class MediaControlTest : public testing::TestWithParam<const char*> { };

// Without Stop and Close first a new cue would play over the previous one, or open a second one.
TEST_P(MediaControlTest, StopsAndClosesThePreviousCueBeforeOpeningAndSoundingTheNamedFile)
{
    RecordingMediaControl control;
    CuePlayer& cues = control;
    cues.playCue(GetParam());
    const std::vector<std::string> expected { "Command=Stop", "Command=Close",
        std::string("FileName=") + GetParam(), "Command=Open", "Command=Sound" };
    EXPECT_EQ(control.settings, expected);
}

INSTANTIATE_TEST_SUITE_P(CueFiles, MediaControlTest, testing::Values("pinpon.wav", "endpinpon.wav"),
    [](const testing::TestParamInfo<const char*>& info) {
        return std::string(info.param).starts_with("end") ? "ClosingChime" : "Chime";
    });

// A second cue that skipped Stop and Close would sound on top of the first.
TEST(MediaControl, EveryCueRepeatsTheWholeSequence)
{
    RecordingMediaControl control;
    CuePlayer& cues = control;
    cues.playCue("pinpon.wav");
    cues.playCue("pinpon.wav");
    ASSERT_EQ(control.settings.size(), 10U);
    EXPECT_EQ(control.settings[5], "Command=Stop");
    EXPECT_EQ(control.settings[9], "Command=Sound");
}

} // namespace
} // namespace morvane
