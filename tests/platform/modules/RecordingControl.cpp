// A sound module whose control writes down what it is told instead of playing it, so that a test
// sees which cues reached the module, in which order, and on which thread it was loaded.
#include "MediaControl.h"
#include "SoundModuleEntry.h"

#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<std::string>& settings()
{
    static std::vector<std::string> written;
    return written;
}

long loadingThread = 0;

__attribute__((constructor)) void atLoad()
{
    loadingThread = syscall(SYS_gettid);
}

class RecordingControl final : public morvane::MediaControl {
public:
    RecordingControl() { settings().emplace_back("made"); }
    ~RecordingControl() override { settings().emplace_back("gone"); }
    RecordingControl(const RecordingControl&) = delete;
    RecordingControl& operator=(const RecordingControl&) = delete;

    void setCommand(morvane::MediaCommand command) override
    {
        static const char* const names[] = { "Stop", "Close", "Open", "Sound" };
        settings().push_back(std::string("Command=") + names[static_cast<int>(command)]);
    }
    void setFileName(const std::string& fileName) override
    {
        settings().push_back("FileName=" + fileName);
    }
};

} // namespace

extern "C" __attribute__((visibility("default"))) morvane::MediaControl* morvane_sound_control()
{
    return new RecordingControl();
}

// What the controls made by this copy of the module were told, in order.
extern "C" __attribute__((visibility("default"))) const std::vector<std::string>*
morvane_recorded_settings()
{
    return &settings();
}

// The thread that ran the module's constructors, the one that loaded it.
extern "C" __attribute__((visibility("default"))) long morvane_loading_thread()
{
    return loadingThread;
}
