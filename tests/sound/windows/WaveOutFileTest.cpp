// The cue files on Windows: decoded without libsndfile to the samples libsndfile gives on Linux,
// turned away for the reasons the Linux player gives, and found where the Linux player looks.

#include "CueLookup.h"
#include "CueReport.h"
#include "WaveBytes.h"
#include "WaveFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <windows.h>

namespace morvane {
namespace {

namespace fs = std::filesystem;
using test::waveBytes;

std::vector<std::uint8_t> bytesOf(std::initializer_list<int> values)
{
    std::vector<std::uint8_t> bytes;
    for (const int value : values)
        bytes.push_back(static_cast<std::uint8_t>(value));
    return bytes;
}

struct Encoding {
    const char* name;
    std::uint16_t code;
    int channels;
    int bits;
    bool extensible;
    std::vector<std::uint8_t> data;
    std::vector<float> samples; // as libsndfile's sf_readf_float gives them
};

void PrintTo(const Encoding& encoding, std::ostream* out)
{
    *out << encoding.name;
}

const Encoding encodings[] = {
    { "Pcm8", 1, 1, 8, false, bytesOf({ 128, 192, 0, 255 }), { 0.0f, 0.5f, -1.0f, 127 / 128.0f } },
    { "Pcm16", 1, 1, 16, false, bytesOf({ 0x00, 0x00, 0x00, 0x40, 0x00, 0x80, 0xff, 0x7f }),
        { 0.0f, 0.5f, -1.0f, 32767 / 32768.0f } },
    { "Pcm24", 1, 1, 24, false, bytesOf({ 0x00, 0x00, 0x40, 0x00, 0x00, 0x80, 0x00, 0x00, 0xe0 }),
        { 0.5f, -1.0f, -0.25f } },
    { "Pcm32", 1, 1, 32, false, bytesOf({ 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x00, 0xc0 }),
        { 0.5f, -0.5f } },
    { "Float32", 3, 1, 32, false, bytesOf({ 0x00, 0x00, 0x80, 0x3e, 0x00, 0x00, 0x40, 0xbf }),
        { 0.25f, -0.75f } },
    { "Float64", 3, 1, 64, false, bytesOf({ 0, 0, 0, 0, 0, 0, 0xd0, 0x3f }), { 0.25f } },
    // G.711: the loudest and the quietest codes of either sign, in 16-bit units.
    { "Alaw", 6, 1, 8, false, bytesOf({ 0xd5, 0x55, 0xaa, 0x2a }),
        { 8 / 32768.0f, -8 / 32768.0f, 32256 / 32768.0f, -32256 / 32768.0f } },
    { "Mulaw", 7, 1, 8, false, bytesOf({ 0xff, 0x80, 0x00, 0x7f }),
        { 0.0f, 32124 / 32768.0f, -32124 / 32768.0f, 0.0f } },
    { "ExtensiblePcm16Stereo", 1, 2, 16, true, bytesOf({ 0x00, 0x40, 0x00, 0xc0 }),
        { 0.5f, -0.5f } },
};

class Decoding : public testing::TestWithParam<Encoding> { };

TEST_P(Decoding, GivesTheSamplesLibsndfileGives)
{
    const Encoding& encoding = GetParam();
    const auto bytes = waveBytes(
        encoding.code, encoding.channels, 8000, encoding.bits, encoding.data, encoding.extensible);
    WaveRefusal refusal;
    const auto cue = decodeWave(bytes, &refusal);
    ASSERT_TRUE(cue) << static_cast<int>(refusal.fault);
    EXPECT_EQ(cue->sampleRate, 8000);
    EXPECT_EQ(cue->channels, encoding.channels);
    ASSERT_EQ(cue->samples.size(), encoding.samples.size());
    for (std::size_t i = 0; i < encoding.samples.size(); ++i)
        EXPECT_FLOAT_EQ(cue->samples[i], encoding.samples[i]) << "sample " << i;
}

INSTANTIATE_TEST_SUITE_P(Encodings, Decoding, testing::ValuesIn(encodings),
    [](const testing::TestParamInfo<Encoding>& info) { return info.param.name; });

// A cut-off last frame is left out, as on Linux.
TEST(Decoding, RaggedTailIsLeftOut)
{
    const auto cue = decodeWave(waveBytes(1, 2, 8000, 16, bytesOf({ 0, 0x40, 0, 0x40, 0, 0x40 })));
    ASSERT_TRUE(cue);
    EXPECT_EQ(cue->frames(), 1u);
}

struct Refused {
    const char* name;
    std::vector<std::uint8_t> bytes;
    WaveFault fault;
    std::int64_t figure;
};

void PrintTo(const Refused& refused, std::ostream* out)
{
    *out << refused.name;
}

const Refused refusals[] = {
    { "text", bytesOf({ 'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '\n' }),
        WaveFault::NotAWave, 0 },
    { "twelveBits", waveBytes(1, 1, 8000, 12, bytesOf({ 0, 0 })), WaveFault::Encoding, 1 },
    { "adpcm", waveBytes(2, 1, 8000, 4, bytesOf({ 0, 0 })), WaveFault::Encoding, 2 },
    { "rateAboveTheLimit", waveBytes(1, 1, 384'001, 16, bytesOf({ 0, 0 })), WaveFault::SampleRate,
        384'001 },
    { "channelsAboveTheLimit", waveBytes(1, 33, 8000, 8, std::vector<std::uint8_t>(33)),
        WaveFault::Channels, 33 },
    { "noSamples", waveBytes(1, 1, 8000, 16, {}), WaveFault::NoSamples, 0 },
};

class Refusing : public testing::TestWithParam<Refused> { };

TEST_P(Refusing, TurnsAwayWhatLinuxTurnsAway)
{
    WaveRefusal refusal;
    EXPECT_FALSE(decodeWave(GetParam().bytes, &refusal));
    EXPECT_EQ(refusal.fault, GetParam().fault);
    EXPECT_EQ(refusal.figure, GetParam().figure);
}

INSTANTIATE_TEST_SUITE_P(Files, Refusing, testing::ValuesIn(refusals),
    [](const testing::TestParamInfo<Refused>& info) { return info.param.name; });

// --- Files as Windows has them ------------------------------------------------------------------

class Scratch : public testing::Test {
protected:
    void SetUp() override
    {
        folder_ = fs::temp_directory_path()
            / ("morvane-wave-" + std::to_string(std::random_device()()));
        fs::create_directories(folder_);
    }
    void TearDown() override
    {
        fs::current_path(fs::temp_directory_path());
        fs::remove_all(folder_);
    }
    // A path in the folder as the program passes it: UTF-8.
    std::string path(const std::u8string& name) const
    {
        const std::u8string text = (folder_ / name).u8string();
        return { text.begin(), text.end() };
    }
    fs::path folder_;
};

TEST_F(Scratch, ReadsAFileWhoseNameIsNotInTheCodePage)
{
    fs::create_directories(folder_ / u8"音");
    test::writeBytes(
        folder_ / u8"音" / u8"ピンポン.wav", waveBytes(1, 1, 8000, 16, bytesOf({ 0, 0x40 })));
    WaveRefusal refusal;
    const auto cue = readWaveFile(path(u8"音/ピンポン.wav"), &refusal);
    ASSERT_TRUE(cue) << static_cast<int>(refusal.fault);
    EXPECT_FLOAT_EQ(cue->samples.at(0), 0.5f);
}

TEST_F(Scratch, NamesWhatIsNoCueFile)
{
    fs::create_directories(folder_ / u8"folder.wav");
    // One byte over the limit; written as a hole, at once.
    test::writeBytes(folder_ / u8"large.wav", {});
    fs::resize_file(folder_ / u8"large.wav", (32u << 20) + 1);
    // A pipe with a server that never writes: a read would wait for ever.
    const std::string pipeName = "\\\\.\\pipe\\morvane-" + std::to_string(std::random_device()());
    const HANDLE pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_DUPLEX,
        PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    struct Case {
        std::string path;
        WaveFault fault;
        std::int64_t figure;
    };
    const Case cases[] = {
        { path(u8"missing.wav"), WaveFault::Missing, ERROR_FILE_NOT_FOUND },
        { path(u8"nowhere/missing.wav"), WaveFault::Missing, ERROR_PATH_NOT_FOUND },
        { path(u8"folder.wav"), WaveFault::Folder, 0 },
        { path(u8"large.wav"), WaveFault::TooLarge, (32 << 20) + 1 },
        // A device or a pipe is named before any read could wait on it.
        { "NUL", WaveFault::NotARegularFile, 0 },
        { pipeName, WaveFault::NotARegularFile, 0 },
    };
    for (const Case& c : cases) {
        WaveRefusal refusal;
        EXPECT_FALSE(readWaveFile(c.path, &refusal)) << c.path;
        EXPECT_EQ(refusal.fault, c.fault) << c.path;
        EXPECT_EQ(refusal.figure, c.figure) << c.path;
    }
    CloseHandle(pipe);
}

// Another program holding the file without sharing it: its error is the figure of the reason.
TEST_F(Scratch, FileHeldByAnotherProgramCannotBeRead)
{
    test::writeBytes(folder_ / "held.wav", waveBytes(1, 1, 8000, 16, bytesOf({ 0, 0x40 })));
    const HANDLE held = CreateFileW(
        (folder_ / "held.wav").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    WaveRefusal refusal;
    EXPECT_FALSE(readWaveFile(path(u8"held.wav"), &refusal));
    CloseHandle(held);
    EXPECT_EQ(refusal.fault, WaveFault::Unreadable);
    EXPECT_EQ(refusal.figure, ERROR_SHARING_VIOLATION);
}

// The line on stderr in Windows' own words for the error, without their full stop; an error
// Windows has no words for by its number.
TEST(CueReportOnWindows, NamesTheErrorInWindowsWords)
{
    const std::string held = cueReportLine(
        QStringLiteral("held.wav"), { WaveFault::Unreadable, ERROR_SHARING_VIOLATION })
                                 .toStdString();
    const std::string start = "morvane: cannot play held.wav: it cannot be read (";
    ASSERT_TRUE(held.starts_with(start)) << held;
    ASSERT_TRUE(held.ends_with(")\n")) << held;
    const std::string words = held.substr(start.size(), held.size() - start.size() - 2);
    EXPECT_GT(words.size(), 4u) << held;
    EXPECT_EQ(words.find("32"), std::string::npos) << held;
    EXPECT_NE(words.back(), '.') << held;
    EXPECT_NE(words.back(), ' ') << held;

    EXPECT_EQ(cueReportLine(QStringLiteral("a.wav"), { WaveFault::Unreadable, 0x2000'1234 }),
        QByteArray("morvane: cannot play a.wav: it cannot be read (536875572)\n"));
}

// --- Where a cue is looked for ------------------------------------------------------------------

TEST_F(Scratch, CueIsLookedForInTheCurrentFolderThenTheFallbacks)
{
    fs::create_directories(folder_ / "work");
    fs::create_directories(folder_ / u8"インストール");
    const auto bytes = waveBytes(1, 1, 8000, 16, bytesOf({ 0, 0 }));
    test::writeBytes(folder_ / "work" / "both.wav", bytes);
    test::writeBytes(folder_ / u8"インストール" / "both.wav", bytes);
    test::writeBytes(folder_ / u8"インストール" / "installed.wav", bytes);
    fs::create_directories(folder_ / u8"インストール" / "sub");
    test::writeBytes(folder_ / u8"インストール" / "sub" / "installed.wav", bytes);
    fs::current_path(folder_ / "work");
    const CueLookup lookup({ folder_ / u8"インストール" });
    const std::string installed = path(u8"インストール");
    EXPECT_EQ(lookup.find("both.wav"),
        (std::vector<std::string> { "both.wav", installed + "\\both.wav" }));
    EXPECT_EQ(
        lookup.find("installed.wav"), (std::vector<std::string> { installed + "\\installed.wav" }));
    EXPECT_EQ(lookup.find("missing.wav"), (std::vector<std::string> { "missing.wav" }));
    // Anything with a folder or a drive in it is opened as given, never looked for elsewhere.
    for (const char* given : { "sub\\installed.wav", "sub/installed.wav", "C:installed.wav",
             "installed.wav:stream", "." })
        EXPECT_EQ(lookup.find(given), (std::vector<std::string> { given })) << given;
}

// Beside the program is the folder of the running executable, wherever it was started from.
TEST_F(Scratch, ProgramFolderIsTheFallback)
{
    wchar_t program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    const fs::path folder = fs::path(program).parent_path();
    const fs::path cue = folder / "morvane-lookup-test.wav";
    test::writeBytes(cue, waveBytes(1, 1, 8000, 16, bytesOf({ 0, 0 })));
    fs::current_path(folder_);
    const auto found = CueLookup::besideThisProgram().find("morvane-lookup-test.wav");
    fs::remove(cue);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(fs::path(std::u8string(found[0].begin(), found[0].end())).parent_path(), folder);
}

} // namespace
} // namespace morvane
