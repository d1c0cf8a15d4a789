#pragma once

#include "CueLookup.h"
#include "WaveFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <windows.h>

#include <mmsystem.h>

namespace morvane {

// Plays one cue at a time on Windows' default wave output (winmm). The caller's calls only record
// what is wanted and wake the player's thread, which alone calls winmm; they take no lock that a
// file read, a decoder or the audio driver could hold. A cue is read and decoded whole on a
// thread of its own and handed to the player's thread when ready; one that is not ready within
// `decodeLimit` is given up as unplayable. No audio device, or one that refuses the cue, leaves
// the caller unaffected and the cue silent.
class WaveOutPlayer {
public:
    WaveOutPlayer();
    ~WaveOutPlayer();
    WaveOutPlayer(const WaveOutPlayer&) = delete;
    WaveOutPlayer& operator=(const WaveOutPlayer&) = delete;

    // Makes the file `lookup` finds for `fileName` the cue to play, in place of the previous one.
    void open(const CueLookup& lookup, const std::string& fileName);
    // Leaves no cue to play.
    void close();
    // Plays the cue from where it stands, as soon as it is decoded.
    void start();
    void stop();

private:
    struct Shared;

    void run();
    void update();
    void openDevice();
    void dropDevice();

    // Outlives the player while a decoder thread still holds it.
    std::shared_ptr<Shared> shared_;
    // Signalled by winmm when the device opens, finishes a buffer or closes.
    HANDLE deviceEvent_ = nullptr;
    // Touched on the player's thread only.
    HWAVEOUT device_ = nullptr;
    WAVEHDR header_ {};
    bool paused_ = false;
    bool finished_ = false; // the cue of generation_ has played to its end
    std::uint64_t generation_ = 0;
    std::shared_ptr<const WaveCue> cue_;
    std::thread thread_;
};

} // namespace morvane
