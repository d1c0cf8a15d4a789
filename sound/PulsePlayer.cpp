#include "PulsePlayer.h"

#include "CueReport.h"

#include <pulse/pulseaudio.h>

#include <QCoreApplication>
#include <QString>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <sys/eventfd.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace morvane {

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* clientName = "Morvane 1";
constexpr const char* streamName = "Sound cue";
constexpr pa_usec_t bufferLength = 100'000;
// A chime decodes in milliseconds; one still reading after this would sound too late to mean
// anything, so it is given up.
constexpr auto decodeLimit = std::chrono::milliseconds(2000);
// Decoders stuck on a file system that never answers are left behind; a few at most.
constexpr int maxDecoders = 4;

bool isGone(pa_context_state_t state)
{
    return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED;
}

void forget(pa_operation* operation)
{
    if (operation != nullptr)
        pa_operation_unref(operation);
}

// A decoded cue is one the server takes: nothing is decoded only to be turned away.
static_assert(WaveLimits::sampleRate <= static_cast<int>(PA_RATE_MAX));
static_assert(WaveLimits::channels <= static_cast<int>(PA_CHANNELS_MAX));

} // namespace

// What the caller wants, shared by the caller, the decoders and libpulse's thread, each of which
// holds the mutex only to copy a few fields.
struct PulsePlayer::Shared {
    Shared()
        : wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
    {
    }
    ~Shared()
    {
        if (wake >= 0)
            ::close(wake);
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

    // On a decoder's thread: the first of `paths` that plays. Each one before it that does not (a
    // folder, a text file, ...) is said on stderr, once in the player's life; a missing one is
    // passed over without a word, as a cue may be left out on purpose.
    std::shared_ptr<const WaveCue> readFirstPlayable(const std::vector<std::string>& paths)
    {
        for (const std::string& path : paths) {
            WaveRefusal refusal;
            if (auto cue = readWaveFile(path, &refusal))
                return cue;
            if (refusal.fault != WaveFault::Missing)
                report(cueReportLine(QString::fromLocal8Bit(path), refusal).toStdString());
        }
        return nullptr;
    }

    // Written outside the lock: a stderr that does not drain must not hold up the caller.
    void report(const std::string& line)
    {
        {
            const std::lock_guard lock(mutex);
            if (!reported.insert(line).second)
                return;
        }
        std::fputs(line.c_str(), stderr);
    }

    // Wakes libpulse's thread, which then compares what is wanted with what it plays.
    void notify() const
    {
        const std::uint64_t one = 1;
        // A full counter already means a wake-up is due.
        static_cast<void>(::write(wake, &one, sizeof one));
    }

    const int wake;
    std::mutex mutex;
    std::uint64_t generation = 0; // one more for every cue opened or closed
    std::shared_ptr<const WaveCue> cue; // the decoded cue of `generation`, once ready
    bool playing = false;
    Clock::time_point openedAt;
    int decoders = 0;
    std::set<std::string> reported; // the lines said on stderr
};

PulsePlayer::PulsePlayer()
    : shared_(std::make_shared<Shared>())
    , mainloop_(shared_->wake >= 0 ? pa_threaded_mainloop_new() : nullptr)
{
    if (mainloop_ == nullptr)
        return;
    pa_threaded_mainloop_set_name(mainloop_, "morvane-sound");
    if (pa_threaded_mainloop_start(mainloop_) < 0) {
        pa_threaded_mainloop_free(mainloop_);
        mainloop_ = nullptr;
        return;
    }
    pa_threaded_mainloop_lock(mainloop_);
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
    wake_ = api->io_new(
        api, shared_->wake, PA_IO_EVENT_INPUT,
        [](pa_mainloop_api*, pa_io_event*, int descriptor, pa_io_event_flags_t, void* self) {
            std::uint64_t count = 0;
            static_cast<void>(::read(descriptor, &count, sizeof count));
            static_cast<PulsePlayer*>(self)->update();
        },
        this);
    // Reading the client configuration and opening the socket take a few milliseconds; libpulse's
    // thread does that instead of the caller, and the first cue then finds the server ready.
    pa_mainloop_api_once(api, &PulsePlayer::onConnectRequest, this);
    pa_threaded_mainloop_unlock(mainloop_);
}

// Waits for nothing but libpulse's thread to leave its poll; decoders still running are left
// to end on their own, with `shared_`.
PulsePlayer::~PulsePlayer()
{
    if (mainloop_ == nullptr)
        return;
    pa_threaded_mainloop_lock(mainloop_);
    closing_ = true;
    if (wake_ != nullptr) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
        api->io_free(wake_);
        wake_ = nullptr;
    }
    dropStream();
    disconnect();
    pa_threaded_mainloop_unlock(mainloop_);
    pa_threaded_mainloop_stop(mainloop_);
    pa_threaded_mainloop_free(mainloop_);
}

void PulsePlayer::open(const CueLookup& lookup, const std::string& fileName)
{
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(shared_->mutex);
        generation = ++shared_->generation;
        shared_->cue.reset();
        shared_->playing = false;
        shared_->openedAt = Clock::now();
        if (mainloop_ == nullptr || shared_->decoders >= maxDecoders)
            return;
        ++shared_->decoders;
    }
    shared_->notify();
    try {
        std::thread([shared = shared_, generation, lookup, fileName] {
            // Looked up now: the current folder is the one the program is in when the cue plays.
            std::shared_ptr<const WaveCue> cue = shared->readFirstPlayable(lookup.find(fileName));
            {
                const std::lock_guard lock(shared->mutex);
                --shared->decoders;
                if (generation != shared->generation
                    || Clock::now() - shared->openedAt > decodeLimit)
                    return;
                shared->cue.swap(cue);
            }
            shared->notify();
        }).detach();
    } catch (const std::system_error&) {
        const std::lock_guard lock(shared_->mutex);
        --shared_->decoders;
    }
}

void PulsePlayer::close()
{
    {
        const std::lock_guard lock(shared_->mutex);
        ++shared_->generation;
        shared_->cue.reset();
        shared_->playing = false;
    }
    shared_->notify();
}

void PulsePlayer::start()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->playing = true;
    }
    shared_->notify();
}

void PulsePlayer::stop()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->playing = false;
    }
    shared_->notify();
}

// On libpulse's thread: brings the stream in line with what the caller last asked for.
void PulsePlayer::update()
{
    std::uint64_t generation = 0;
    std::shared_ptr<const WaveCue> cue;
    bool playing = false;
    {
        const std::lock_guard lock(shared_->mutex);
        generation = shared_->generation;
        cue = shared_->cue;
        playing = shared_->playing;
    }
    if (generation != generation_) {
        dropStream();
        generation_ = generation;
        cue_.reset();
        position_ = 0;
    }
    if (!playing) {
        dropStream();
        return;
    }
    if (!cue_)
        cue_ = std::move(cue);
    if (closing_ || !cue_ || stream_ != nullptr || position_ >= cue_->frames())
        return;
    if (context_ != nullptr && pa_context_get_state(context_) == PA_CONTEXT_READY)
        openStream();
    // A server that was away at the last try may be there now; READY comes back here.
    else if (context_ == nullptr || isGone(pa_context_get_state(context_)))
        connect();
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
    const pa_sample_spec format { PA_SAMPLE_FLOAT32NE, static_cast<std::uint32_t>(cue_->sampleRate),
        static_cast<std::uint8_t>(cue_->channels) };
    pa_channel_map map;
    pa_channel_map_init_extend(&map, format.channels, PA_CHANNEL_MAP_DEFAULT);
    stream_ = pa_stream_new(context_, streamName, &format, &map);
    if (stream_ == nullptr)
        return;
    pa_stream_set_state_callback(stream_, &PulsePlayer::onStreamState, this);
    pa_stream_set_write_callback(stream_, &PulsePlayer::onWritable, this);
    // A short buffer lets a cue cut off the previous one at once.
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
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
}

// Writes until the server's request is met: one block per callback stays below the prebuffer of
// a stream with a high data rate, and the server would then never ask again.
void PulsePlayer::feed(pa_stream* stream)
{
    const std::size_t channels = static_cast<std::size_t>(cue_->channels);
    const std::size_t frameSize = channels * sizeof(float);
    while (position_ < cue_->frames()) {
        const std::size_t writable = pa_stream_writable_size(stream);
        if (writable == static_cast<std::size_t>(-1))
            return;
        const std::size_t frames = std::min(writable / frameSize, cue_->frames() - position_);
        if (frames == 0)
            return;
        // Copied by libpulse, so the cue may go while the server still plays it.
        if (pa_stream_write(stream, cue_->samples.data() + position_ * channels, frames * frameSize,
                nullptr, 0, PA_SEEK_RELATIVE)
            < 0)
            return;
        position_ += frames;
    }
    finish(stream);
}

// Draining plays out what is buffered even when the cue was too short to fill the buffer.
void PulsePlayer::finish(pa_stream* stream)
{
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    forget(pa_stream_drain(stream, nullptr, nullptr));
}

void PulsePlayer::onConnectRequest(pa_mainloop_api*, void* self)
{
    auto& player = *static_cast<PulsePlayer*>(self);
    if (!player.closing_ && player.context_ == nullptr)
        player.connect();
}

void PulsePlayer::onContextState(pa_context* context, void* self)
{
    auto& player = *static_cast<PulsePlayer*>(self);
    const pa_context_state_t state = pa_context_get_state(context);
    if (isGone(state))
        player.dropStream();
    else if (state == PA_CONTEXT_READY)
        player.update();
}

// A stream the server dropped is let go, so that the next cue opens a new one.
void PulsePlayer::onStreamState(pa_stream* stream, void* self)
{
    auto& player = *static_cast<PulsePlayer*>(self);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (stream == player.stream_ && (state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED))
        player.dropStream();
}

void PulsePlayer::onWritable(pa_stream* stream, std::size_t, void* self)
{
    static_cast<PulsePlayer*>(self)->feed(stream);
}

} // namespace morvane
