#pragma once

#include "WaveFile.h"

#include <memory>

struct pa_context;
struct pa_mainloop_api;
struct pa_stream;
struct pa_threaded_mainloop;

namespace morvane {

// Plays one wave file at a time on the default output of the PulseAudio server. Every call only
// queues work for libpulse's own thread, which decodes the file as the server asks for data, so
// nothing here waits for the server: a missing, slow or hung server leaves the caller unaffected
// and the cue silent.
class PulsePlayer {
public:
    PulsePlayer();
    ~PulsePlayer();
    PulsePlayer(const PulsePlayer&) = delete;
    PulsePlayer& operator=(const PulsePlayer&) = delete;

    // Makes `file` the cue to play; none if it is null. Stops the previous one.
    void load(std::unique_ptr<WaveFile> file);
    // Plays the loaded cue from where it stands, as soon as the server is connected.
    void start();
    void stop();

private:
    class Lock;

    void requestConnect();
    void connect();
    void disconnect();
    void openStream();
    void dropStream();
    void feed(pa_stream* stream, std::size_t bytes);
    void finish(pa_stream* stream);
    static void onConnectRequest(pa_mainloop_api* api, void* self);
    static void onContextState(pa_context* context, void* self);
    static void onWritable(pa_stream* stream, std::size_t bytes, void* self);

    pa_threaded_mainloop* mainloop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_stream* stream_ = nullptr;
    std::unique_ptr<WaveFile> file_;
    bool startWhenConnected_ = false;
    bool connectRequested_ = false;
    bool closing_ = false;
};

} // namespace morvane
