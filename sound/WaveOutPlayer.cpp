#include "WaveOutPlayer.h"

#include "CueReport.h"

#include <QCoreApplication>
#include <QString>

#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

#include <mmreg.h>

namespace morvane {

namespace {

using Clock = std::chrono::steady_clock;

// A chime decodes in milliseconds; one still reading after this would sound too late to mean
// anything, so it is given up.
constexpr auto decodeLimit = std::chrono::milliseconds(2000);
// Decoders stuck on a network folder that never answers are left behind; a few at most.
constexpr int maxDecoders = 4;
// Channels beyond these have no speaker of their own in a wave format's mask.
constexpr int maskedChannels = 18;
// KSDATAFORMAT_SUBTYPE_IEEE_FLOAT, here rather than from ksuser: nothing else of it is needed.
constexpr GUID floatSamples { 0x00000003, 0x0000, 0x0010,
    { 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 } };

// Float samples as decoded; the wave mapper converts them for a device that wants other ones.
WAVEFORMATEXTENSIBLE formatOf(const WaveCue& cue)
{
    WAVEFORMATEXTENSIBLE format {};
    format.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
    format.Format.nChannels = static_cast<WORD>(cue.channels);
    format.Format.nSamplesPerSec = static_cast<DWORD>(cue.sampleRate);
    format.Format.wBitsPerSample = 32;
    format.Format.nBlockAlign = static_cast<WORD>(cue.channels * sizeof(float));
    format.Format.nAvgBytesPerSec = format.Format.nSamplesPerSec * format.Format.nBlockAlign;
    format.Format.cbSize = sizeof format - sizeof format.Format;
    format.Samples.wValidBitsPerSample = 32;
    // The first speakers in Windows' order, as PulseAudio's default map takes them on Linux.
    format.dwChannelMask
        = cue.channels <= maskedChannels ? (DWORD { 1 } << cue.channels) - 1 : DWORD { 0 };
    format.SubFormat = floatSamples;
    return format;
}

} // namespace

// What the caller wants, shared by the caller, the decoders and the player's thread, each of
// which holds the mutex only to copy a few fields.
struct WaveOutPlayer::Shared {
    Shared()
        : wake(CreateEventW(nullptr, FALSE, FALSE, nullptr))
    {
    }
    ~Shared()
    {
        if (wake != nullptr)
            CloseHandle(wake);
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
                report(cueReportLine(QString::fromStdString(path), refusal).toStdString());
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
        std::fflush(stderr);
    }

    // Wakes the player's thread, which then compares what is wanted with what it plays.
    void notify() const { SetEvent(wake); }

    const HANDLE wake;
    std::mutex mutex;
    std::uint64_t generation = 0; // one more for every cue opened or closed
    std::shared_ptr<const WaveCue> cue; // the decoded cue of `generation`, once ready
    bool playing = false;
    bool closing = false;
    Clock::time_point openedAt;
    int decoders = 0;
    std::set<std::string> reported; // the lines said on stderr
};

WaveOutPlayer::WaveOutPlayer()
    : shared_(std::make_shared<Shared>())
    , deviceEvent_(CreateEventW(nullptr, FALSE, FALSE, nullptr))
{
    if (shared_->wake == nullptr || deviceEvent_ == nullptr)
        return;
    try {
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error&) {
    }
}

// Waits for nothing but the player's thread to let go of the device; decoders still running are
// left to end on their own, with `shared_`.
WaveOutPlayer::~WaveOutPlayer()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->closing = true;
    }
    shared_->notify();
    if (thread_.joinable())
        thread_.join();
    if (deviceEvent_ != nullptr)
        CloseHandle(deviceEvent_);
}

void WaveOutPlayer::open(const CueLookup& lookup, const std::string& fileName)
{
    std::uint64_t generation = 0;
    {
        const std::lock_guard lock(shared_->mutex);
        generation = ++shared_->generation;
        shared_->cue.reset();
        shared_->playing = false;
        shared_->openedAt = Clock::now();
        if (!thread_.joinable() || shared_->decoders >= maxDecoders)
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

void WaveOutPlayer::close()
{
    {
        const std::lock_guard lock(shared_->mutex);
        ++shared_->generation;
        shared_->cue.reset();
        shared_->playing = false;
    }
    shared_->notify();
}

void WaveOutPlayer::start()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->playing = true;
    }
    shared_->notify();
}

void WaveOutPlayer::stop()
{
    {
        const std::lock_guard lock(shared_->mutex);
        shared_->playing = false;
    }
    shared_->notify();
}

void WaveOutPlayer::run()
{
    const HANDLE events[] = { shared_->wake, deviceEvent_ };
    for (;;) {
        WaitForMultipleObjects(2, events, FALSE, INFINITE);
        {
            const std::lock_guard lock(shared_->mutex);
            if (shared_->closing)
                break;
        }
        // A device that has played its buffer out is let go at once, so that no device is held
        // between cues.
        if (device_ != nullptr && (header_.dwFlags & WHDR_DONE) != 0) {
            dropDevice();
            finished_ = true;
        }
        update();
    }
    dropDevice();
}

// On the player's thread: brings the device in line with what the caller last asked for.
void WaveOutPlayer::update()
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
        dropDevice();
        generation_ = generation;
        cue_.reset();
        finished_ = false;
    }
    if (!playing) {
        if (device_ != nullptr && !paused_ && waveOutPause(device_) == MMSYSERR_NOERROR)
            paused_ = true;
        return;
    }
    if (!cue_)
        cue_ = std::move(cue);
    if (!cue_ || finished_)
        return;
    if (device_ == nullptr)
        openDevice();
    else if (paused_ && waveOutRestart(device_) == MMSYSERR_NOERROR)
        paused_ = false;
}

// The whole cue in one buffer: waveOutReset cuts it off at once however long it is.
void WaveOutPlayer::openDevice()
{
    const WAVEFORMATEXTENSIBLE format = formatOf(*cue_);
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, WAVE_MAPPER, &format.Format, reinterpret_cast<DWORD_PTR>(deviceEvent_),
            0, CALLBACK_EVENT)
        != MMSYSERR_NOERROR)
        return;
    device_ = device;
    paused_ = false;
    header_ = {};
    // winmm only reads the buffer; cue_ keeps it alive until the device is closed.
    header_.lpData = reinterpret_cast<LPSTR>(const_cast<float*>(cue_->samples.data()));
    header_.dwBufferLength = static_cast<DWORD>(cue_->samples.size() * sizeof(float));
    if (waveOutPrepareHeader(device_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
        header_.dwFlags = 0;
        dropDevice();
        finished_ = true;
        return;
    }
    if (waveOutWrite(device_, &header_, sizeof header_) != MMSYSERR_NOERROR) {
        dropDevice();
        finished_ = true;
    }
}

void WaveOutPlayer::dropDevice()
{
    if (device_ == nullptr)
        return;
    waveOutReset(device_);
    if ((header_.dwFlags & WHDR_PREPARED) != 0)
        waveOutUnprepareHeader(device_, &header_, sizeof header_);
    waveOutClose(device_);
    device_ = nullptr;
    header_ = {};
    paused_ = false;
}

} // namespace morvane
