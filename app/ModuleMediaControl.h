#pragma once

#include "MediaControl.h"

#include <memory>
#include <string>

class QWidget;

namespace morvane {

// The program's multimedia control, whose player (libsndfile, libpulse and the libraries they
// bring) lives in the sound module: loaded once the main window's first frame is out, or at the
// first command should that come sooner, so that no start maps them. Without the module it says
// why on stderr, once, and every command does nothing, as with no sound server.
class ModuleMediaControl : public MediaControl {
public:
    ModuleMediaControl();
    ~ModuleMediaControl() override;
    ModuleMediaControl(const ModuleMediaControl&) = delete;
    ModuleMediaControl& operator=(const ModuleMediaControl&) = delete;

    // Loads the module, the first time only.
    void load();
    bool loaded() const { return player_ != nullptr; }
    // Loads the module just after `window` has painted its first frame.
    void loadAfterFirstFrame(QWidget& window);

    void setCommand(MediaCommand command) override;
    void setFileName(const std::string& fileName) override;

private:
    std::unique_ptr<MediaControl> player_;
    bool tried_ = false;
};

} // namespace morvane
