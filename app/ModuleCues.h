#pragma once

#include "CuePlayer.h"

#include <QObject>
#include <memory>
#include <optional>
#include <string>

namespace morvane {

class MediaControl;

// The program's cues, played by its multimedia control MMControl1, which lives in the sound
// module with libsndfile, libpulse and the libraries they bring, so that no start maps them and a
// program that is never asked for a chime never holds them (their pages, the sound server's
// connection and its thread, about 2 MB). The module is loaded at the user's first press in the
// program, or at the first cue should that come sooner, on a thread of its own: a slow disk never
// holds the window. Every cue comes from a click, which ends a press, so the module is on its way
// before the cue is asked for. A cue asked for meanwhile sounds once the module is there; of
// several, the latest, as it would have cut off the others. Without the module the program says
// why on stderr, once, and every cue stays silent, as with no sound server.
class ModuleCues final : public QObject, public CuePlayer {
public:
    ModuleCues();
    ~ModuleCues() override;
    ModuleCues(const ModuleCues&) = delete;
    ModuleCues& operator=(const ModuleCues&) = delete;

    // Starts loading the module, the first time only.
    void load();
    // Starts loading the module at the first press of a key, a mouse button, a pen or the
    // screen anywhere in the application.
    void loadAtFirstPress();
    bool loading() const { return state_ == State::Loading; }
    bool loaded() const { return control_ != nullptr; }

    void playCue(const std::string& fileName) override;

private:
    enum class State { NotTried, Loading, Done };
    struct Handoff;

    void take(std::shared_ptr<MediaControl> control, const QString& error);

    State state_ = State::NotTried;
    std::shared_ptr<Handoff> handoff_;
    std::shared_ptr<MediaControl> control_;
    std::optional<std::string> pending_;
};

} // namespace morvane
