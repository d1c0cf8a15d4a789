#include "WaveFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sndfile.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

using Bytes = std::span<const std::uint8_t>;

// Four bytes of id, then four of little-endian body size.
constexpr std::size_t chunkHeader = 8;
// A real wave file has a handful; thousands of empty chunks would only cost time.
constexpr int maxChunks = 1024;

constexpr std::uint16_t formatPcm = 1;
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatAlaw = 6;
constexpr std::uint16_t formatMulaw = 7;
constexpr std::uint16_t formatExtensible = 0xfffe;
// The GUID of an extensible format chunk after its first two bytes, which hold the format code.
constexpr std::array<std::uint8_t, 14> guidTail { 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00,
    0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71 };

// Neither this nor le32 nor isId checks bounds; the caller first makes sure the bytes are there.
// The bytes 0x44 0xac give 0xac44, which is 44100.
std::uint32_t le16(Bytes bytes, std::size_t at)
{
    return bytes[at] | (static_cast<std::uint32_t>(bytes[at + 1]) << 8);
}

std::uint32_t le32(Bytes bytes, std::size_t at)
{
    return le16(bytes, at) | (le16(bytes, at + 2) << 16);
}

bool isId(Bytes bytes, std::size_t at, std::string_view id)
{
    return std::memcmp(bytes.data() + at, id.data(), 4) == 0;
}

bool bitsFit(std::uint32_t code, std::uint32_t bits)
{
    switch (code) {
    case formatPcm:
        return bits == 8 || bits == 16 || bits == 24 || bits == 32;
    case formatFloat:
        return bits == 32 || bits == 64;
    case formatAlaw:
    case formatMulaw:
        return bits == 8;
    // The extensible code also ends here: formatIsPlayable has replaced it by the inner code, so
    // one extensible format inside another is refused.
    default:
        return false;
    }
}

// What the format chunk says, once it is one the player takes.
struct WaveFormat {
    std::uint32_t channels = 0;
    std::uint32_t rate = 0;
    std::uint32_t blockAlign = 0;
};

// Everything the sound server needs to know is in the format chunk, so a file it would turn away
// is turned away here, before a single sample is decoded.
bool readFormat(Bytes body, WaveFormat& format, WaveRefusal& refusal)
{
    if (body.size() < 16) {
        refusal = { WaveFault::Damaged };
        return false;
    }
    std::uint32_t code = le16(body, 0);
    format.channels = le16(body, 2);
    format.rate = le32(body, 4);
    format.blockAlign = le16(body, 12);
    const std::uint32_t bits = le16(body, 14);
    if (code == formatExtensible) {
        if (body.size() < 40) {
            refusal = { WaveFault::Damaged };
            return false;
        }
        code = std::equal(guidTail.begin(), guidTail.end(), body.begin() + 26) ? le16(body, 24) : 0;
    }
    if (!bitsFit(code, bits))
        refusal = { WaveFault::Encoding, code };
    else if (format.channels > static_cast<std::uint32_t>(WaveLimits::channels))
        refusal = { WaveFault::Channels, format.channels };
    else if (format.rate > static_cast<std::uint32_t>(WaveLimits::sampleRate))
        refusal = { WaveFault::SampleRate, format.rate };
    else if (format.channels < 1 || format.rate < 1
        || format.blockAlign != format.channels * (bits / 8))
        refusal = { WaveFault::Damaged };
    else
        return true;
    return false;
}

// Four characters a chunk id is made of, starting at `at` and ending by `end`.
bool looksLikeId(Bytes bytes, std::size_t at, std::size_t end)
{
    if (at > end || end - at < 4)
        return false;
    return std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
        bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
        [](std::uint8_t c) { return c >= 0x20 && c <= 0x7e; });
}

// Where the chunk after a body of `size` bytes ending at `bodyEnd` starts: past the pad byte that
// follows an odd size, unless the recorder left the pad out, which shows as the next id starting
// right after the body rather than one byte later.
std::size_t nextChunk(Bytes bytes, std::size_t bodyEnd, std::size_t size, std::size_t end)
{
    if (size % 2 == 0
        || (!looksLikeId(bytes, bodyEnd + 1, end) && looksLikeId(bytes, bodyEnd, end)))
        return std::min(end, bodyEnd);
    return std::min(end, bodyEnd + 1);
}

// The sub-chunks of a LIST chunk's [begin, end): each header and body within it.
bool walkList(Bytes bytes, std::size_t begin, std::size_t end, int& chunks)
{
    std::size_t at = begin;
    while (at < end) {
        if (end - at < chunkHeader || ++chunks > maxChunks)
            return false;
        const std::size_t size = le32(bytes, at + 4);
        const std::size_t body = at + chunkHeader;
        if (size > end - body)
            return false;
        at = nextChunk(bytes, body + size, size, end);
    }
    return true;
}

// The file libsndfile reads: a header written here, then the data chunk's body where it lies,
// then the pad byte an odd-sized body is owed. Without the pad, libsndfile's parser looks for the
// next chunk a byte early and, on some sizes, never ends.
struct MemoryFile {
    Bytes head;
    Bytes data;
    sf_count_t position = 0;

    std::size_t pad() const { return data.size() % 2; }
    sf_count_t length() const { return static_cast<sf_count_t>(head.size() + data.size() + pad()); }
};

sf_count_t memoryLength(void* source)
{
    return static_cast<MemoryFile*>(source)->length();
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* source)
{
    auto& file = *static_cast<MemoryFile*>(source);
    const sf_count_t length = file.length();
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = file.position;
    else if (whence == SEEK_END)
        base = length;
    else if (whence != SEEK_SET)
        return -1;
    // Compared before adding, so that no offset libsndfile computes can overflow.
    if (offset < -base || offset > length - base)
        return -1;
    file.position = base + offset;
    return file.position;
}

sf_count_t memoryRead(void* buffer, sf_count_t count, void* source)
{
    auto& file = *static_cast<MemoryFile*>(source);
    auto* out = static_cast<std::uint8_t*>(buffer);
    const sf_count_t done = std::clamp<sf_count_t>(count, 0, file.length() - file.position);
    for (sf_count_t copied = 0; copied < done;) {
        const auto at = static_cast<std::size_t>(file.position + copied);
        if (at >= file.head.size() + file.data.size()) {
            out[copied++] = 0; // the pad byte
            continue;
        }
        const bool inHead = at < file.head.size();
        const Bytes part
            = inHead ? file.head.subspan(at) : file.data.subspan(at - file.head.size());
        const auto size = std::min(part.size(), static_cast<std::size_t>(done - copied));
        std::memcpy(out + copied, part.data(), size);
        copied += static_cast<sf_count_t>(size);
    }
    file.position += done;
    return done;
}

// Fills the write slot of the callback table; the file is opened with SFM_READ.
sf_count_t memoryWrite(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t memoryTell(void* source)
{
    return static_cast<MemoryFile*>(source)->position;
}

SF_VIRTUAL_IO memoryIo { memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell };

// Owns the libsndfile handle, which is null when opening failed; not copyable, so the handle is
// closed once.
class SoundFile {
public:
    SoundFile(MemoryFile& source, SF_INFO& info)
        : file_(sf_open_virtual(&memoryIo, SFM_READ, &info, &source))
    {
    }
    ~SoundFile()
    {
        if (file_ != nullptr)
            sf_close(file_);
    }
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    SNDFILE* get() const { return file_; }

private:
    SNDFILE* file_;
};

bool isWave(int format)
{
    const int container = format & SF_FORMAT_TYPEMASK;
    return container == SF_FORMAT_WAV || container == SF_FORMAT_WAVEX;
}

struct WaveChunks {
    Bytes format;
    WaveFormat layout;
    Bytes data;
};

// The format and data chunks of a RIFF WAVE file. A size that runs past the end is taken to mean
// "to the end": a recording cut off, or a stream's 0xFFFFFFFF, whose data is all there is.
std::optional<WaveChunks> walkWave(Bytes bytes, WaveRefusal& refusal)
{
    if (bytes.size() < 12 || !isId(bytes, 0, "RIFF") || !isId(bytes, 8, "WAVE")) {
        refusal = { WaveFault::NotAWave };
        return std::nullopt;
    }
    const std::size_t riffSize = le32(bytes, 4);
    refusal = { WaveFault::Damaged };
    if (riffSize < 4)
        return std::nullopt;
    const std::size_t end = std::min(bytes.size(), chunkHeader + riffSize);
    WaveChunks found;
    bool format = false;
    bool data = false;
    int chunks = 0;
    std::size_t at = 12;
    while (at < end) {
        // A recording may be cut off anywhere, even inside a header.
        if (end - at < chunkHeader)
            break;
        if (++chunks > maxChunks)
            return std::nullopt;
        const std::size_t size = le32(bytes, at + 4);
        const std::size_t body = at + chunkHeader;
        if (isId(bytes, at, "data")) {
            if (!format || data)
                return std::nullopt;
            data = true;
            found.data = bytes.subspan(body, std::min(size, end - body));
        } else if (size > end - body) {
            break;
        } else if (isId(bytes, at, "fmt ")) {
            if (format || !readFormat(bytes.subspan(body, size), found.layout, refusal))
                return std::nullopt;
            format = true;
            found.format = bytes.subspan(body, size);
        } else if (isId(bytes, at, "LIST")) {
            if (size < 4 || !walkList(bytes, body + 4, body + size, chunks))
                return std::nullopt;
        }
        at = nextChunk(bytes, body + size, size, end);
    }
    if (!format || !data) {
        if (format)
            refusal = { WaveFault::NoSamples };
        return std::nullopt;
    }
    refusal = {};
    return found;
}

void putLe32(std::vector<std::uint8_t>& out, std::size_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// RIFF, WAVE, the format chunk and the data chunk's header, its size the data's true size.
std::vector<std::uint8_t> cleanHeader(const WaveChunks& chunks)
{
    std::vector<std::uint8_t> head { 'R', 'I', 'F', 'F' };
    const std::size_t pad = chunks.format.size() % 2;
    putLe32(head,
        4 + 2 * chunkHeader + chunks.format.size() + pad + chunks.data.size()
            + chunks.data.size() % 2);
    head.insert(head.end(), { 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ' });
    putLe32(head, chunks.format.size());
    head.insert(head.end(), chunks.format.begin(), chunks.format.end());
    head.resize(head.size() + pad);
    head.insert(head.end(), { 'd', 'a', 't', 'a' });
    putLe32(head, chunks.data.size());
    return head;
}

#ifndef _WIN32
// Windows opens and reads its files in WaveFileWindows.cpp.
// O_NONBLOCK keeps open() from waiting for a writer on a FIFO; the type check then turns away
// everything that is not a plain file before any read could block.
int openRegularFile(const std::string& fileName, std::size_t& size, WaveRefusal& refusal)
{
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        refusal
            = { errno == ENOENT || errno == ENOTDIR ? WaveFault::Missing : WaveFault::Unreadable,
                  errno };
        return -1;
    }
    struct stat status { };
    if (::fstat(descriptor, &status) != 0)
        refusal = { WaveFault::Unreadable, errno };
    else if (S_ISDIR(status.st_mode))
        refusal = { WaveFault::Folder };
    else if (!S_ISREG(status.st_mode))
        refusal = { WaveFault::NotARegularFile };
    else if (static_cast<std::uint64_t>(status.st_size) > WaveLimits::fileBytes)
        refusal = { WaveFault::TooLarge, status.st_size };
    else {
        size = static_cast<std::size_t>(status.st_size);
        return descriptor;
    }
    ::close(descriptor);
    return -1;
}
#endif

} // namespace

std::unique_ptr<const WaveCue> decodeWave(Bytes bytes, WaveRefusal* refusal)
{
    WaveRefusal unused;
    WaveRefusal& why = refusal != nullptr ? *refusal : unused;
    const std::optional<WaveChunks> chunks = walkWave(bytes, why);
    if (!chunks)
        return nullptr;
    // The limits, like the rate and channels, are checked on the header, before decoding.
    const std::size_t channels = chunks->layout.channels;
    const std::size_t frames = chunks->data.size() / chunks->layout.blockAlign;
    if (frames == 0)
        why = { WaveFault::NoSamples };
    else if (frames > WaveLimits::samples / channels)
        why = { WaveFault::TooManySamples, static_cast<std::int64_t>(frames * channels) };
    else if (frames / chunks->layout.rate >= WaveLimits::seconds)
        why = { WaveFault::TooLong };
    if (why.fault != WaveFault::None)
        return nullptr;
    // libsndfile gets the two chunks it decodes from and nothing else: its parsers of the other
    // chunks (LIST, cue, smpl, ...) have loops that some sizes which fit keep from ending. The
    // samples are read where they lie rather than copied.
    // Whole frames only: a recording cut off mid-frame leaves an odd or ragged tail, on which
    // libsndfile's parser of the data chunk can loop for ever.
    WaveChunks whole = *chunks;
    whole.data = whole.data.first(frames * chunks->layout.blockAlign);
    const std::vector<std::uint8_t> head = cleanHeader(whole);
    MemoryFile source { head, whole.data };
    SF_INFO info {};
    const SoundFile file(source, info);
    why = { WaveFault::Damaged };
    if (file.get() == nullptr || !isWave(info.format) || info.channels != static_cast<int>(channels)
        || info.samplerate != static_cast<int>(chunks->layout.rate) || info.frames <= 0
        || info.frames > static_cast<sf_count_t>(frames))
        return nullptr;
    auto cue = std::make_unique<WaveCue>();
    cue->sampleRate = info.samplerate;
    cue->channels = info.channels;
    cue->samples.resize(static_cast<std::size_t>(info.frames) * channels);
    const sf_count_t read = sf_readf_float(file.get(), cue->samples.data(), info.frames);
    if (read <= 0)
        return nullptr;
    cue->samples.resize(static_cast<std::size_t>(read) * channels);
    why = {};
    return cue;
}

#ifndef _WIN32
std::unique_ptr<const WaveCue> readWaveFile(const std::string& fileName, WaveRefusal* refusal)
{
    WaveRefusal unused;
    WaveRefusal& why = refusal != nullptr ? *refusal : unused;
    why = {};
    std::size_t size = 0;
    const int descriptor = openRegularFile(fileName, size, why);
    if (descriptor < 0)
        return nullptr;
    // One byte more than the file had, to notice one that grew since.
    std::vector<std::uint8_t> bytes(size + 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            why = { WaveFault::Unreadable, errno };
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    if (why.fault != WaveFault::None)
        return nullptr;
    if (done != size) {
        why = { WaveFault::Changed };
        return nullptr;
    }
    bytes.resize(size);
    return decodeWave(bytes, &why);
}
#endif

} // namespace morvane
