/*
 * Loads a wave file whole into memory, checks its chunk layout and decodes it to interleaved float
 * samples. readWaveFile gets the bytes and hands them to decodeWave, where walkWave picks out the
 * format and data chunks; a new wave image of just those two then goes to libsndfile through the
 * memory callbacks. A step that fails gives a null cue. waveLayoutIsSound runs the layout check
 * alone, without decoding.
 */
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

bool formatIsPlayable(Bytes body)
{
    if (body.size() < 16)
        return false;
    std::uint32_t code = le16(body, 0);
    const std::uint32_t channels = le16(body, 2);
    const std::uint32_t rate = le32(body, 4);
    const std::uint32_t blockAlign = le16(body, 12);
    const std::uint32_t bits = le16(body, 14);
    if (code == formatExtensible) {
        // The GUID fills bytes 24 to 39, hence the 40: its first two bytes are the real format
        // code, the other 14 must match guidTail.
        if (body.size() < 40 || !std::equal(guidTail.begin(), guidTail.end(), body.begin() + 26))
            return false;
        code = le16(body, 24);
    }
    // bitsFit comes first and leaves only whole bytes, so bits / 8 is exact. For 16-bit stereo the
    // block must be 2 * (16 / 8) = 4 bytes.
    return bitsFit(code, bits) && channels >= 1
        && channels <= static_cast<std::uint32_t>(WaveLimits::channels) && rate >= 1
        && rate <= static_cast<std::uint32_t>(WaveLimits::sampleRate)
        && blockAlign == channels * (bits / 8);
}

// The chunks of [begin, end): each header and body within it; the pad byte after an odd-sized
// body may only be missing at the very end. Calls `visit(id offset, body)` for each chunk.
template <typename Visit>
bool walkChunks(Bytes bytes, std::size_t begin, std::size_t end, int& chunks, Visit visit)
{
    std::size_t at = begin;
    while (at < end) {
        // `chunks` belongs to the caller, so the limit covers the chunks inside lists together
        // with the outer ones.
        if (end - at < chunkHeader || ++chunks > maxChunks)
            return false;
        const std::size_t size = le32(bytes, at + 4);
        const std::size_t body = at + chunkHeader;
        // The size is compared with the room left rather than added to the offset, and `visit`
        // sees a body only after it is known to fit.
        if (size > end - body || !visit(at, bytes.subspan(body, size)))
            return false;
        // An odd size skips one byte more: a body of 5 bytes at 20 puts the next header at 26.
        at = std::min(end, body + size + (size & 1));
    }
    return true;
}

// A view of bytes held elsewhere and the read position in them; the bytes must outlive it.
struct MemoryFile {
    Bytes bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void* source)
{
    return static_cast<sf_count_t>(static_cast<MemoryFile*>(source)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void* source)
{
    auto& file = *static_cast<MemoryFile*>(source);
    const auto length = static_cast<sf_count_t>(file.bytes.size());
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
    // The position stays within 0 and the length. The length itself is allowed, and a read there
    // gives 0 bytes.
    file.position = base + offset;
    return file.position;
}

sf_count_t memoryRead(void* buffer, sf_count_t count, void* source)
{
    auto& file = *static_cast<MemoryFile*>(source);
    const sf_count_t left = static_cast<sf_count_t>(file.bytes.size()) - file.position;
    // memorySeek keeps `left` from going negative, as clamp needs; a negative count reads nothing.
    const sf_count_t done = std::clamp<sf_count_t>(count, 0, left);
    if (done > 0)
        std::memcpy(buffer, file.bytes.data() + file.position, static_cast<std::size_t>(done));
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

// O_NONBLOCK keeps open() from waiting for a writer on a FIFO; the type check then turns away
// everything that is not a plain file before any read could block.
int openRegularFile(const std::string& fileName, std::size_t& size)
{
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)
        || static_cast<std::uint64_t>(status.st_size) > WaveLimits::fileBytes) {
        ::close(descriptor);
        return -1;
    }
    size = static_cast<std::size_t>(status.st_size);
    return descriptor;
}

} // namespace

namespace {

// Both are views into the bytes given to walkWave and last only as long as those do.
struct WaveChunks {
    Bytes format;
    Bytes data;
};

std::optional<WaveChunks> walkWave(Bytes bytes)
{
    if (bytes.size() < 12 || !isId(bytes, 0, "RIFF") || !isId(bytes, 8, "WAVE"))
        return std::nullopt;
    // The RIFF size leaves out the first 8 bytes but counts the "WAVE" id, hence at least 4. A
    // 44-byte file may say up to 36; bytes beyond the stated size are ignored.
    const std::size_t riffSize = le32(bytes, 4);
    if (riffSize < 4 || riffSize > bytes.size() - chunkHeader)
        return std::nullopt;
    WaveChunks found;
    bool format = false;
    bool data = false;
    int chunks = 0;
    const auto visit = [&](std::size_t at, Bytes body) {
        if (isId(bytes, at, "fmt ")) {
            if (format || !formatIsPlayable(body))
                return false;
            format = true;
            found.format = body;
        } else if (isId(bytes, at, "data")) {
            // The format must come before the data, and each may appear once.
            if (!format || data || body.empty())
                return false;
            data = true;
            found.data = body;
        } else if (isId(bytes, at, "LIST")) {
            if (body.size() < 4)
                return false;
            // The offset of the body is recovered from its pointer, since walkChunks works on
            // offsets into the whole file.
            const auto list = static_cast<std::size_t>(body.data() - bytes.data());
            // Starts after the 4-byte list type. Lists within a list are stepped over as plain
            // chunks.
            return walkChunks(bytes, list + 4, list + body.size(), chunks,
                [](std::size_t, Bytes) { return true; });
        }
        return true;
    };
    // `data` alone is enough to test, because a data chunk is refused until a format has been
    // accepted.
    if (!walkChunks(bytes, 12, chunkHeader + riffSize, chunks, visit) || !data)
        return std::nullopt;
    return found;
}

void putChunk(std::vector<std::uint8_t>& out, std::string_view id, Bytes body)
{
    out.insert(out.end(), id.begin(), id.end());
    const auto size = static_cast<std::uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(size >> (8 * i)));
    out.insert(out.end(), body.begin(), body.end());
    // The pad byte keeps the next chunk on an even offset and is not counted in the size written
    // above.
    if (size % 2 != 0)
        out.push_back(0);
}

} // namespace

bool waveLayoutIsSound(Bytes bytes)
{
    return walkWave(bytes).has_value();
}

std::unique_ptr<const WaveCue> decodeWave(Bytes bytes)
{
    const std::optional<WaveChunks> chunks = walkWave(bytes);
    if (!chunks)
        return nullptr;
    // libsndfile gets the two chunks it decodes from and nothing else: its parsers of the other
    // chunks (LIST, cue, smpl, ...) have loops that some sizes which fit keep from ending.
    std::vector<std::uint8_t> wave { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E' };
    // Room for two headers, both bodies and a pad byte after each.
    wave.reserve(wave.size() + 2 * chunkHeader + chunks->format.size() + chunks->data.size() + 2);
    putChunk(wave, "fmt ", chunks->format);
    putChunk(wave, "data", chunks->data);
    // Known only now that both chunks are in: a 16-byte format and 4 bytes of data make 12 + 24 +
    // 12 = 48 bytes, so 40 is written.
    const auto riffSize = static_cast<std::uint32_t>(wave.size() - chunkHeader);
    for (int i = 0; i < 4; ++i)
        wave[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
    MemoryFile source { wave };
    SF_INFO info {};
    // Declared after `source` and `wave`, so it is closed before the bytes it reads from are
    // released.
    const SoundFile file(source, info);
    // libsndfile's own figures are held to the limits before they size the buffer; channels and
    // sample rate are known to be at least 1 before anything is divided by them.
    if (file.get() == nullptr || !isWave(info.format) || info.channels < 1
        || info.channels > WaveLimits::channels || info.samplerate < 1
        || info.samplerate > WaveLimits::sampleRate || info.frames <= 0
        || info.frames > static_cast<sf_count_t>(WaveLimits::samples / info.channels)
        || info.frames / info.samplerate >= WaveLimits::seconds)
        return nullptr;
    auto cue = std::make_unique<WaveCue>();
    cue->sampleRate = info.samplerate;
    cue->channels = info.channels;
    cue->samples.resize(static_cast<std::size_t>(info.frames) * info.channels);
    const sf_count_t read = sf_readf_float(file.get(), cue->samples.data(), info.frames);
    if (read <= 0)
        return nullptr;
    // A read that ends early keeps the frames it delivered and drops the rest of the buffer.
    cue->samples.resize(static_cast<std::size_t>(read) * info.channels);
    return cue;
}

std::unique_ptr<const WaveCue> readWaveFile(const std::string& fileName)
{
    std::size_t size = 0;
    const int descriptor = openRegularFile(fileName, size);
    if (descriptor < 0)
        return nullptr;
    // One byte more than the file had, to notice one that grew since.
    std::vector<std::uint8_t> bytes(size + 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(descriptor, bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and a failed read both stop the loop; the count after it decides whether the
        // file is used.
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    ::close(descriptor);
    // A file that grew gives size + 1 bytes, one that shrank gives fewer; both are refused.
    if (done != size)
        return nullptr;
    bytes.resize(size);
    return decodeWave(bytes);
}

} // namespace morvane
