#pragma once

#include "CuePlayer.h"

#include <QObject>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace morvane {

class MediaControl;

// The program's cues, played by its multimedia control MMControl1, which lives in the sound
// module with libsndfile, libpulse and the libraries they bring, so that no start maps them. The
// module is loaded once the main window's first frame is out, or at the first cue should that
// come sooner, on a thread of its own: a slow disk never holds the window. A cue asked for
// meanwhile sounds once the module is there; of several, the latest, as it would have cut off the
// others. Without the module the program says why on stderr, once, and every cue stays silent,
// as with no sound server.
class ModuleCues final : public QObject, public CuePlayer {
public:
    ModuleCues();
    ~ModuleCues() override;
    ModuleCues(const ModuleCues&) = delete;
    ModuleCues& operator=(const ModuleCues&) = delete;

    // Starts loading the module, the first time only.
    void load();
    // Starts loading the module just after `window` has painted its first frame.
    void loadAfterFirstFrame(QWidget& window);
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
