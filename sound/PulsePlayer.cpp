#include "PulsePlayer.h"

#include <pulse/pulseaudio.h>

namespace morvane {

namespace {

constexpr const char* clientName = "Morvane 1";
constexpr const char* streamName = "Sound cue";
constexpr pa_usec_t bufferLength = 100'000;

bool isGone(pa_context_state_t state)
{
    return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

void forget(pa_operation* operation)
{
    if (operation != nullptr)
        pa_operation_unref(operation);
}

} // namespace

// Everything shared with libpulse's thread is touched only while holding its lock.
class PulsePlayer::Lock {
public:
    explicit Lock(pa_threaded_mainloop* mainloop)
        : mainloop_(mainloop)
    {
        pa_threaded_mainloop_lock(mainloop_);
    }
    ~Lock() { pa_threaded_mainloop_unlock(mainloop_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    pa_threaded_mainloop* mainloop_;
};

PulsePlayer::PulsePlayer()
    : mainloop_(pa_threaded_mainloop_new())
{
    if (mainloop_ == nullptr)
        return;
    pa_threaded_mainloop_set_name(mainloop_, "morvane-sound");
    if (pa_threaded_mainloop_start(mainloop_) < 0) {
        pa_threaded_mainloop_free(mainloop_);
        mainloop_ = nullptr;
        return;
    }
    // Connecting now means the first cue finds the server ready.
    const Lock lock(mainloop_);
    requestConnect();
}

PulsePlayer::~PulsePlayer()
{
    if (mainloop_ == nullptr)
        return;
    {
        const Lock lock(mainloop_);
        closing_ = true;
        dropStream();
        disconnect();
    }
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

void PulsePlayer::load(std::unique_ptr<WaveFile> file)
{
    if (mainloop_ == nullptr)
        return;
    const Lock lock(mainloop_);
    dropStream();
    startWhenConnected_ = false;
    file_.swap(file);
}

void PulsePlayer::start()
{
    if (mainloop_ == nullptr)
        return;
    const Lock lock(mainloop_);
    if (!file_ || stream_ != nullptr)
        return;
    if (context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY) {
        openStream();
        return;
    }
    // A server that was away at the last try may be there now.
    if (context_ == nullptr || isGone(pa_context_get_state(context_)))
        requestConnect();
    startWhenConnected_ = true;
}

void PulsePlayer::stop()
{
    if (mainloop_ == nullptr)
        return;
    const Lock lock(mainloop_);
    startWhenConnected_ = false;
    dropStream();
}

// Reading the client configuration and opening the socket take a few milliseconds; libpulse's
// thread does that instead of the caller.
void PulsePlayer::requestConnect()
{
    if (connectRequested_)
        return;
    connectRequested_ = true;
    pa_mainloop_api_once(
        pa_threaded_mainloop_get_api(mainloop_), &PulsePlayer::onConnectRequest, this);
}

// No autospawn: starting a server would block until the daemon is up.
void PulsePlayer::connect()
{
    disconnect();
    context_ = pa_context_new(pa_threaded_mainloop_get_api(mainloop_), clientName);
    if (context_ == nullptr)
        return;
    pa_context_set_state_callback(context_, &PulsePlayer::onContextState, this);
    pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr);
}

void PulsePlayer::disconnect()
{
    if (context_ == nullptr)
        return;
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
}

void PulsePlayer::openStream()
{
    const pa_sample_spec format { PA_SAMPLE_FLOAT32NE,
        static_cast<std::uint32_t>(file_->sampleRate()),
        static_cast<std::uint8_t>(file_->channels()) };
    if (file_->channels() > static_cast<int>(PA_CHANNELS_MAX) || !pa_sample_spec_valid(&format))
        return;
    pa_channel_map map;
    pa_channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_DEFAULT);
    stream_ = pa_stream_new(context_, streamName, &format, &map);
    if (stream_ == nullptr)
        return;
    pa_stream_set_write_callback(stream_, &PulsePlayer::onWritable, this);
    // A short buffer lets the cue start as soon as its first tenth of a second is decoded.
    const auto length = static_cast<std::uint32_t>(pa_usec_to_bytes(bufferLength, &format));
    const pa_buffer_attr buffer { static_cast<std::uint32_t>(-1), length,
        static_cast<std::uint32_t>(-1), static_cast<std::uint32_t>(-1),
        static_cast<std::uint32_t>(-1) };
    if (pa_stream_connect_playback(
            stream_, nullptr, &buffer, PA_STREAM_ADJUST_LATENCY, nullptr, nullptr)
        < 0)
        dropStream();
}

void PulsePlayer::dropStream()
{
    if (stream_ == nullptr)
        return;
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

void PulsePlayer::feed(pa_stream* stream, std::size_t bytes)
{
    void* data = nullptr;
    if (pa_stream_begin_write(stream, &data, &bytes) < 0 || data == nullptr)
        return;
    const std::size_t frameSize = pa_frame_size(pa_stream_get_sample_spec(stream));
    const std::size_t wanted = bytes / frameSize;
    const std::size_t frames
        = wanted > 0 ? file_->readFrames(static_cast<float*>(data), wanted) : 0;
    if (frames == 0)
        pa_stream_cancel_write(stream);
    else
        pa_stream_write(stream, data, frames * frameSize, nullptr, 0, PA_SEEK_RELATIVE);
    if (frames < wanted)
        finish(stream);
}

// Draining plays out what is buffered even when the file was too short to fill the buffer.
void PulsePlayer::finish(pa_stream* stream)
{
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    forget(pa_stream_drain(stream, nullptr, nullptr));
}

void PulsePlayer::onConnectRequest(pa_mainloop_api*, void* self)
{
    auto& player = *static_cast<PulsePlayer*>(self);
    player.connectRequested_ = false;
    if (!player.closing_)
        player.connect();
}

void PulsePlayer::onContextState(pa_context* context, void* self)
{
    auto& player = *static_cast<PulsePlayer*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (state == PA_CONTEXT_READY && player.startWhenConnected_ && player.file_
        && player.stream_ == nullptr)
        player.openStream();
    if (state == PA_CONTEXT_READY || isGone(state))
        player.startWhenConnected_ = false;
}

void PulsePlayer::onWritable(pa_stream* stream, std::size_t bytes, void* self)
{
    static_cast<PulsePlayer*>(self)->feed(stream, bytes);
}

} // namespace morvane
