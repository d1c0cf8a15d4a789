// The chunk walker and the decoder on layouts built byte by byte: each row changes one thing in an
// otherwise playable file.

#include "WaveFile.h"
#include "ScratchFolder.h"
#include "ToneFile.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace morvane {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low `size` bytes of the value, least significant first, as RIFF stores numbers:
// 0x4000 in two bytes becomes 00 40.
void put(Bytes& bytes, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void put(Bytes& bytes, const std::string& text)
{
    bytes.insert(bytes.end(), text.begin(), text.end());
}

// Writes the size as given, whatever the body holds, and adds no pad byte. Layouts use this to
// claim lengths that do not match their contents.
Bytes chunk(const std::string& id, const Bytes& body, std::uint32_t size)
{
    Bytes bytes;
    put(bytes, id);
    put(bytes, size, 4);
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// The well-formed variant: the size is the body's own length, and an odd body gets a zero pad byte
// that the size leaves out. A three-byte INAM takes 8 + 3 + 1 = 12 bytes but states 3.
Bytes chunk(const std::string& id, const Bytes& body)
{
    Bytes bytes = chunk(id, body, static_cast<std::uint32_t>(body.size()));
    if (body.size() % 2 != 0)
        bytes.push_back(0);
    return bytes;
}

Bytes format(std::uint32_t code, std::uint32_t channels, std::uint32_t rate, std::uint32_t bits)
{
    Bytes body;
    put(body, code, 2);
    put(body, channels, 2);
    put(body, rate, 4);
    // Bytes per second, then bytes per frame, both derived so that they agree with the other
    // fields: mono 16-bit at 8000 gives 16000 and 2.
    put(body, rate * channels * bits / 8, 4);
    put(body, channels * bits / 8, 2);
    put(body, bits, 2);
    return chunk("fmt ", body);
}

// Counts 16-bit samples rather than frames across channels, so callers with several channels
// multiply. The mask keeps values from 0 to 0x3fff, below half scale: sample 168 is 16296, and
// sample 169 wraps round to 9.
Bytes pcm16(std::size_t frames)
{
    Bytes body;
    for (std::size_t i = 0; i < frames; ++i)
        put(body, static_cast<std::uint32_t>(i * 97) & 0x3fff, 2);
    return chunk("data", body);
}

// The stated size covers "WAVE" and the chunks but not the eight header bytes. With fmt16 and
// pcm16(100) that is 4 + 24 + 208 = 236 in a file of 244 bytes. `sizeChange` shifts only the
// stated size, never the bytes themselves.
Bytes riff(const std::vector<Bytes>& chunks, std::int64_t sizeChange = 0)
{
    Bytes wave;
    put(wave, "WAVE");
    for (const Bytes& c : chunks)
        wave.insert(wave.end(), c.begin(), c.end());
    Bytes bytes;
    put(bytes, "RIFF");
    put(bytes, static_cast<std::uint32_t>(static_cast<std::int64_t>(wave.size()) + sizeChange), 4);
    bytes.insert(bytes.end(), wave.begin(), wave.end());
    return bytes;
}

// The list's size includes its four-byte type, so one padded three-byte INAM gives 4 + 12 = 16.
Bytes list(const std::vector<Bytes>& subChunks, std::int64_t sizeChange = 0)
{
    Bytes body;
    put(body, "INFO");
    for (const Bytes& c : subChunks)
        body.insert(body.end(), c.begin(), c.end());
    return chunk("LIST", body,
        static_cast<std::uint32_t>(static_cast<std::int64_t>(body.size()) + sizeChange));
}

// A file with its RIFF size, or the size of the chunk starting at `at`, replaced by `size`.
Bytes sized(Bytes bytes, std::size_t at, std::uint32_t size)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + 4 + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return bytes;
}

Bytes cutTo(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

const Bytes fmt16 = format(1, 1, 8000, 16);
// The body of fmt16 with `extra` bytes after its 16, or cut to `size` bytes.
Bytes fmt16Body(std::size_t size)
{
    Bytes body(fmt16.begin() + 8, fmt16.end());
    body.resize(size, 0);
    return body;
}
// RIFF header 12 bytes, fmt16 24: where the chunk after the format chunk starts.
constexpr std::size_t afterFormat = 36;
constexpr std::size_t riffHeader = 0;
constexpr std::uint32_t streamSize = 0xffffffffu;

struct Layout {
    const char* name;
    std::function<Bytes()> make;
    // Frames decoded, 0 if refused; then the reason and the figure it names.
    std::size_t frames;
    WaveFault fault = WaveFault::None;
    std::int64_t figure = 0;
    int channels = 1;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing row would be printed as
// raw bytes of the struct.
void PrintTo(const Layout& layout, std::ostream* out)
{
    *out << layout.name;
}

const Layout layouts[] = {
    { "Plain",
        [] {
            return riff({ fmt16, pcm16(100) });
        },
        100 },
    { "WithInfoList",
        [] {
            return riff({ fmt16, list({ chunk("INAM", { 'p', 'i', 'n' }) }), pcm16(100) });
        },
        100 },
    { "OddChunkPadMissingAtTheEnd",
        [] {
            // The -1 takes the pad byte out of the RIFF size and pop_back() takes it out of the
            // file, so both end right after the three body bytes.
            Bytes bytes = riff({ fmt16, pcm16(100), chunk("junk", { 1, 2, 3 }) }, -1);
            bytes.pop_back();
            return bytes;
        },
        100 },
    // Sizes that lie, as recorders write them: played as far as the data goes.
    { "OddChunkWithoutPadBeforeData",
        [] {
            return riff({ fmt16, chunk("junk", { 1, 2, 3 }, 3), pcm16(100) });
        },
        100 },
    // An id may end in a space, as the format chunk's does.
    { "OddChunkWithoutPadBeforeFormat",
        [] {
            return riff({ chunk("junk", { 1, 2, 3 }, 3), fmt16, pcm16(100) });
        },
        100 },
    { "OddChunkWithItsPadBeforeData",
        [] {
            return riff({ fmt16, chunk("junk", { 1, 2, 3 }), pcm16(100) });
        },
        100 },
    { "OddDataWithoutPadBeforeAList",
        [] {
            return riff({ format(1, 1, 8000, 8), chunk("data", Bytes(101, 0x80), 101),
                list({ chunk("INAM", { 'p', 'i', 'n', 'p' }) }) });
        },
        101 },
    { "OddListSubChunkWithoutPad",
        [] {
            return riff(
                { fmt16, list({ chunk("INAM", { 'p', 'i', 'n' }, 3), chunk("IART", { 'm', 'o' }) }),
                    pcm16(100) });
        },
        100 },
    { "RiffSizePastTheEnd",
        [] {
            return riff({ fmt16, pcm16(100) }, 2);
        },
        100 },
    { "RiffSizeOfAStream",
        [] {
            return sized(riff({ fmt16, pcm16(100) }), riffHeader, streamSize);
        },
        100 },
    { "DataSizeOfAStream",
        [] {
            return sized(sized(riff({ fmt16, pcm16(100) }), riffHeader, streamSize), afterFormat,
                streamSize);
        },
        100 },
    { "DataSizeOfAStreamInATrueRiffSize",
        [] {
            return sized(riff({ fmt16, pcm16(100) }), afterFormat, streamSize);
        },
        100 },
    // A recording cut off after 100 of its 250 frames, its header written for all of them.
    { "DataSizePastTheEnd",
        [] {
            return cutTo(riff({ fmt16, pcm16(250) }), afterFormat + 8 + 200);
        },
        100 },
    { "DataCutInsideAFrame",
        [] {
            return cutTo(riff({ fmt16, pcm16(250) }), afterFormat + 8 + 201);
        },
        100 },
    { "DataCutBeforeItsFirstFrame",
        [] {
            return cutTo(riff({ fmt16, pcm16(250) }), afterFormat + 8 + 1);
        },
        0, WaveFault::NoSamples },
    { "DataHeaderCutOff",
        [] {
            return cutTo(riff({ fmt16, pcm16(250) }), afterFormat + 6);
        },
        0, WaveFault::NoSamples },
    { "BytesAfterTheRiffChunkIgnored",
        [] {
            Bytes bytes = riff({ fmt16, pcm16(100) });
            // Appended after riff() has fixed the size, so this list lies outside the RIFF chunk.
            // Its sub-chunk size would be refused if the walker went on to the end of the file.
            const Bytes hanging = list({ chunk("ABCD", {}, 0xfffffff8u) });
            bytes.insert(bytes.end(), hanging.begin(), hanging.end());
            return bytes;
        },
        100 },
    { "ListSubChunkNear4GiB",
        [] {
            // 0xfffffff8 plus the eight header bytes wraps to 0 in 32 bits, so a walker adding in
            // that width would stay on this sub-chunk for ever.
            return riff({ fmt16, list({ chunk("ABCD", Bytes(32), 0xfffffff8u) }), pcm16(32) });
        },
        0, WaveFault::Damaged },
    { "ListSubChunkBeyondItsList",
        [] {
            // INAM claims six bytes but only two are left in its list. The chunks that follow
            // supply enough bytes for the claim to fit the file, so only a check against the
            // list's own end catches it.
            return riff({ fmt16, list({ chunk("INAM", { 'a', 'b' }, 6) }), pcm16(32),
                chunk("junk", Bytes(8)) });
        },
        0, WaveFault::Damaged },
    { "ListTooShortForItsType",
        [] {
            return riff({ fmt16, chunk("LIST", { 'I', 'N' }), pcm16(32) });
        },
        0, WaveFault::Damaged },
    // Four bytes left in the list, too few for a sub-chunk's header.
    { "ListEndingInACutSubChunkHeader",
        [] {
            Bytes body { 'I', 'N', 'F', 'O' };
            const Bytes name = chunk("INAM", { 'a', 'b' });
            body.insert(body.end(), name.begin(), name.end());
            put(body, "IART");
            return riff({ fmt16, chunk("LIST", body), pcm16(32) });
        },
        0, WaveFault::Damaged },
    // The format, the list, its sub-chunks and the data: 1024 chunks in all, then one more.
    { "SubChunksUpToTheChunkLimit",
        [] {
            return riff({ fmt16, list(std::vector<Bytes>(1021, chunk("INAM", {}))), pcm16(32) });
        },
        32 },
    { "SubChunksCountTowardsTheChunkLimit",
        [] {
            return riff({ fmt16, list(std::vector<Bytes>(1022, chunk("INAM", {}))), pcm16(32) });
        },
        0, WaveFault::Damaged },
    // The data runs to the RIFF chunk's end, 62 of the 64 bytes; what lies beyond is not its.
    { "ChunkBeyondTheRiffChunk",
        [] {
            // The data chunk claims 66 bytes and has 64, while the RIFF size is 98 instead of 100.
            // The claim therefore runs four bytes past the RIFF chunk and two past the file.
            return riff({ fmt16, chunk("data", Bytes(64), 66) }, -2);
        },
        31 },
    // Each size a header holds, lying one way or another.
    { "RiffSizeBelowItsType",
        [] {
            return sized(riff({ fmt16, pcm16(100) }), riffHeader, 3);
        },
        0, WaveFault::Damaged },
    { "RiffSizeOddPastTheEnd",
        [] {
            return riff({ fmt16, pcm16(100) }, 1);
        },
        100 },
    // The RIFF chunk ends 100 bytes into the data: what lies beyond is not its.
    { "RiffSizeEndingInTheData",
        [] {
            return riff({ fmt16, pcm16(100) }, -100);
        },
        50 },
    { "FormatSizePastTheEnd",
        [] {
            return sized(riff({ fmt16, pcm16(100) }), 12, 0x10000);
        },
        0, WaveFault::Damaged },
    { "FormatSizeBelowSixteen",
        [] {
            return riff({ chunk("fmt ", fmt16Body(14)), pcm16(100) });
        },
        0, WaveFault::Damaged },
    { "FormatSizeOddWithItsPad",
        [] {
            return riff({ chunk("fmt ", fmt16Body(17)), pcm16(100) });
        },
        100 },
    { "FormatSizeOddWithoutItsPad",
        [] {
            return riff({ chunk("fmt ", fmt16Body(17), 17), pcm16(100) });
        },
        100 },
    { "FormatSizeWithAnExtensionOfEighteen",
        [] {
            return riff({ chunk("fmt ", fmt16Body(18)), pcm16(100) });
        },
        100 },
    // Written for 301 one-byte frames, cut off after 151 of them.
    { "OddDataSizePastTheEnd",
        [] {
            return cutTo(riff({ format(1, 1, 8000, 8), chunk("data", Bytes(301, 0x80)) }),
                afterFormat + 8 + 151);
        },
        151 },
    { "DataSizeZeroBeforeItsSamples",
        [] {
            Bytes bytes = sized(riff({ fmt16, pcm16(100) }), afterFormat, 0);
            return bytes;
        },
        0, WaveFault::NoSamples },
    { "HeaderCutInTheMiddle",
        [] {
            // The RIFF size already counts the four bytes added below, so the walker meets a chunk
            // id with no size after it.
            Bytes bytes = riff({ fmt16, pcm16(100) }, 4);
            put(bytes, "junk");
            return bytes;
        },
        100 },
    { "AsManyChunksAsAllowed",
        [] {
            std::vector<Bytes> chunks { fmt16, pcm16(100) };
            // resize() keeps the first two chunks and fills up with empty ones, so the format and
            // data chunks count towards the 1024.
            chunks.resize(1024, chunk("junk", {}));
            return riff(chunks);
        },
        100 },
    { "OneChunkMoreThanAllowed",
        [] {
            std::vector<Bytes> chunks { fmt16, pcm16(100) };
            chunks.resize(1025, chunk("junk", {}));
            return riff(chunks);
        },
        0, WaveFault::Damaged },
    { "DataBeforeFormat",
        [] {
            return riff({ pcm16(100), fmt16 });
        },
        0, WaveFault::Damaged },
    { "RiffHeaderAlone", [] { return riff({}); }, 0, WaveFault::Damaged },
    { "NoData", [] { return riff({ fmt16 }); }, 0, WaveFault::NoSamples },
    { "EmptyData",
        [] {
            return riff({ fmt16, chunk("data", {}) });
        },
        0, WaveFault::NoSamples },
    { "TwoFormats",
        [] {
            return riff({ fmt16, fmt16, pcm16(100) });
        },
        0, WaveFault::Damaged },
    { "TwoData",
        [] {
            return riff({ fmt16, pcm16(100), pcm16(100) });
        },
        0, WaveFault::Damaged },
    { "ImaAdpcm",
        [] {
            return riff({ format(0x11, 1, 8000, 4), pcm16(100) });
        },
        0, WaveFault::Encoding, 0x11 },
    { "NoChannels",
        [] {
            return riff({ format(1, 0, 8000, 16), pcm16(100) });
        },
        0, WaveFault::Damaged },
    { "ZeroRate",
        [] {
            return riff({ format(1, 1, 0, 16), pcm16(100) });
        },
        0, WaveFault::Damaged },
    { "TwelveBits",
        [] {
            return riff({ format(1, 1, 8000, 12), pcm16(100) });
        },
        0, WaveFault::Encoding, 1 },
    { "Aiff",
        [] {
            Bytes b = riff({ fmt16, pcm16(100) });
            b[8] = 'A';
            b[9] = 'I';
            b[10] = 'F';
            b[11] = 'F';
            return b;
        },
        0, WaveFault::NotAWave },
    { "LongerThanAMinute",
        [] {
            return riff({ format(1, 1, 100, 16), pcm16(6000) });
        },
        0, WaveFault::TooLong },
    { "JustUnderAMinute",
        [] {
            return riff({ format(1, 1, 100, 16), pcm16(5999) });
        },
        5999 },
    { "AtTheChannelAndRateLimits",
        [] {
            return riff({ format(1, WaveLimits::channels, WaveLimits::sampleRate, 16),
                pcm16(static_cast<std::size_t>(WaveLimits::channels) * 10) });
        },
        10, WaveFault::None, 0, WaveLimits::channels },
    { "ChannelBeyondTheLimit",
        [] {
            return riff({ format(1, WaveLimits::channels + 1, 8000, 16),
                pcm16(static_cast<std::size_t>(WaveLimits::channels + 1) * 10) });
        },
        0, WaveFault::Channels, WaveLimits::channels + 1 },
    { "RateBeyondTheLimit",
        [] {
            return riff({ format(1, 1, WaveLimits::sampleRate + 1, 16), pcm16(10) });
        },
        0, WaveFault::SampleRate, WaveLimits::sampleRate + 1 },
    // The most the sound server plays; a rate above it is refused on the header.
    { "RateAtTheServersLimit",
        [] {
            return riff({ format(1, 2, 384000, 16), pcm16(20) });
        },
        10, WaveFault::None, 0, 2 },
    { "RateAboveTheServersLimit",
        [] {
            return riff({ format(1, 2, 768000, 16), pcm16(20) });
        },
        0, WaveFault::SampleRate, 768000 },
    // 8 Mi samples whatever the channels: 32 channels may hold a 32nd of the frames one does.
    { "ManyChannelsAtTheSampleLimit",
        [] {
            return riff({ format(1, 32, 8000, 16), pcm16(8u << 20) });
        },
        262144, WaveFault::None, 0, 32 },
    { "ManyChannelsOneFrameOverTheSampleLimit",
        [] {
            return riff({ format(1, 32, 8000, 16), pcm16((8u << 20) + 32) });
        },
        0, WaveFault::TooManySamples, (8 << 20) + 32 },
};

class WaveLayoutTest : public testing::TestWithParam<Layout> { };

TEST_P(WaveLayoutTest, PlaysTheDataThereOrSaysWhyNot)
{
    const Layout& layout = GetParam();
    const Bytes bytes = layout.make();
    WaveRefusal refusal { WaveFault::Damaged, -1 };
    const auto cue = decodeWave(bytes, &refusal);
    EXPECT_EQ(cue != nullptr, layout.frames > 0);
    EXPECT_EQ(refusal.fault, layout.fault);
    EXPECT_EQ(refusal.figure, layout.figure);
    if (cue) {
        EXPECT_EQ(cue->channels, layout.channels);
        EXPECT_EQ(cue->frames(), layout.frames);
    }
}

// The row names become test names, so they must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Layouts, WaveLayoutTest, testing::ValuesIn(layouts),
    [](const testing::TestParamInfo<Layout>& info) { return info.param.name; });

// The samples come out as written, scaled, in whole frames.
TEST(WaveDecodeTest, StereoSamplesKeepTheirOrderAndScale)
{
    // Dividing by 32768 gives the expected values: 0x4000 is 16384, or 0.5; 0xc000 is -16384 as a
    // signed number, or -0.5; 0x7fff gives 0.99997, hence the tolerance on the last sample.
    Bytes body;
    put(body, 0x4000, 2); // left: half
    put(body, 0xc000, 2); // right: minus half
    put(body, 0x0000, 2);
    put(body, 0x7fff, 2);
    const Bytes bytes = riff({ format(1, 2, 44100, 16), chunk("data", body) });
    const auto cue = decodeWave(bytes);
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->sampleRate, 44100);
    EXPECT_EQ(cue->channels, 2);
    ASSERT_EQ(cue->frames(), 2U);
    EXPECT_FLOAT_EQ(cue->samples[0], 0.5F);
    EXPECT_FLOAT_EQ(cue->samples[1], -0.5F);
    EXPECT_FLOAT_EQ(cue->samples[2], 0.0F);
    EXPECT_NEAR(cue->samples[3], 1.0F, 1e-4);
}

// A file that cannot be opened gives an empty vector, not an error.
Bytes readBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>() };
}

// Inputs the fuzzer found to hang libsndfile behind a sound layout: LIST chunks of odd types full
// of sub-chunks named like top-level ones. Given only the format and data chunks, it decodes at
// once.
TEST(WaveDecodeTest, FuzzerFindingsDecodeWithoutHanging)
{
    const std::filesystem::path folder(MORVANE_FUZZ_REGRESSIONS);
    const auto cue = decodeWave(readBytes(folder / "list-parsed-for-ever.wav"));
    ASSERT_TRUE(cue);
    ASSERT_EQ(cue->frames(), 2U);
    EXPECT_FLOAT_EQ(cue->samples[0], 0.25F);
    EXPECT_FLOAT_EQ(cue->samples[1], -0.25F);
    // For the rest of the folder only returning matters, so the result is dropped whether or not a
    // cue came out.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        static_cast<void>(decodeWave(readBytes(entry.path())));
}

// The memory a file takes to read: whatever the channels, no more than the file itself, four
// bytes for each sample decoded, and a few MiB for the decoder, written here as a bound; read
// again and again, no more than once.
struct MemoryCase {
    const char* name;
    int channels;
    int rate;
    std::uint32_t frames;
    bool plays;
    long boundMiB;
    int reads = 1;
};

void PrintTo(const MemoryCase& memoryCase, std::ostream* out)
{
    *out << memoryCase.name;
}

const MemoryCase memoryCases[] = {
    // 8 Mi samples in 16 MiB of file: 16 + 32 MiB, and 8 for the rest.
    { "ThirtyTwoChannelsAtTheSampleLimit", 32, 8000, 262144, true, 56 },
    { "MonoAtTheSampleLimit", 1, 384000, 8u << 20, true, 56 },
    // Refused on the header: the file read, nothing decoded.
    { "ThirtyTwoChannelsOneFrameOver", 32, 8000, 262145, false, 24 },
    { "ThirtyTwoChannelsFillingTheFileLimit", 32, 8000, ((32u << 20) - 64) / 64, false, 40 },
    // A chime's size, as every Init, Help and Exit of a day's lessons reads it.
    { "ChimeReadTwoThousandTimes", 1, 48000, 48000, true, 4, 2000 },
};

class WaveMemoryTest : public testing::TestWithParam<MemoryCase> { };

// This process's peak resident memory so far, in KiB, as the kernel counts it.
long peakKiB()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:"))
            return std::stol(line.substr(6));
    }
    return -1;
}

// Read in a child of its own, whose peak starts at what it inherits: the growth is the read's.
TEST_P(WaveMemoryTest, ReadingTakesNoMoreThanTheSampleLimitAllows)
{
    const MemoryCase& memoryCase = GetParam();
#ifdef __SANITIZE_ADDRESS__
    // The sanitizer holds freed memory back from reuse: every read of many adds to the peak.
    if (memoryCase.reads > 1)
        GTEST_SKIP() << "freed reads are quarantined under AddressSanitizer";
#endif
    const std::filesystem::path folder = test::makeScratchFolder("morvane-wave-memory");
    const std::string path = (folder / "many.wav").string();
    test::writeLongWave(path,
        { SF_FORMAT_WAV | SF_FORMAT_PCM_16, memoryCase.channels, memoryCase.rate },
        memoryCase.frames);
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const long before = peakKiB();
        bool played = true;
        auto cue = readWaveFile(path);
        for (int read = 1; read < memoryCase.reads; ++read) {
            played = cue != nullptr && played;
            cue.reset();
            cue = readWaveFile(path);
        }
        played = cue != nullptr && played;
        const long figures[2] { played ? 1L : 0L, peakKiB() - before };
        static_cast<void>(write(report[1], figures, sizeof figures));
        _exit(0);
    }
    close(report[1]);
    long figures[2] { -1, -1 };
    const ssize_t got = read(report[0], figures, sizeof figures);
    close(report[0]);
    int status = 0;
    waitpid(child, &status, 0);
    std::filesystem::remove_all(folder);
    ASSERT_EQ(got, static_cast<ssize_t>(sizeof figures)) << "the child ended without a word";
    std::printf(
        "[ figure   ] %s: the read took %ld KiB at its peak\n", memoryCase.name, figures[1]);
    EXPECT_EQ(figures[0] == 1, memoryCase.plays);
    EXPECT_LE(figures[1], memoryCase.boundMiB * 1024) << "KiB at the peak";
}

INSTANTIATE_TEST_SUITE_P(ManyChannels, WaveMemoryTest, testing::ValuesIn(memoryCases),
    [](const testing::TestParamInfo<MemoryCase>& info) { return info.param.name; });

} // namespace
} // namespace morvane
