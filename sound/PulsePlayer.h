#pragma once

#include "CueLookup.h"
#include "WaveFile.h"

#include <memory>
#include <string>

struct pa_context;
struct pa_io_event;
struct pa_mainloop_api;
struct pa_stream;
struct pa_threaded_mainloop;

namespace morvane {

// Plays one cue at a time on the default output of the PulseAudio server. The caller's calls only
// record what is wanted and wake the other threads; they take no lock that a file read, a decoder
// or the server could hold. A cue is read and decoded whole on a thread of its own and handed to
// libpulse's thread when ready; one that is not ready within `decodeLimit` is given up as
// unplayable. A missing, slow, hung or restarted server leaves the caller unaffected.
class PulsePlayer {
public:
    PulsePlayer();
    ~PulsePlayer();
    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;

    // Makes the file `lookup` finds for `fileName` the cue to play, in place of the previous one.
    void open(const CueLookup& lookup, const std::string& fileName);
    // Leaves no cue to play.
    void close();
    // Plays the cue from where it stands, as soon as it is decoded and the server connected.
    void start();
    void stop();

private:
    struct Shared;

    void connect();
    void disconnect();
    void update();
    void openStream();
    void dropStream();
    void feed(pa_stream* stream);
    void finish(pa_stream* stream);
    static void onConnectRequest(pa_mainloop_api* api, void* self);
    static void onContextState(pa_context* context, void* self);
    static void onStreamState(pa_stream* stream, void* self);
    static void onWritable(pa_stream* stream, std::size_t bytes, void* self);

    // Outlives the player while a decoder thread still holds it.
    std::shared_ptr<Shared> shared_;
    pa_threaded_mainloop* mainloop_ = nullptr;
    // Touched on libpulse's thread only, or under its lock.
    pa_io_event* wake_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::uint64_t generation_ = 0;
    std::shared_ptr<const WaveCue> cue_;
    std::size_t position_ = 0; // frames of cue_ written
    bool closing_ = false;
};

} // namespace morvane
