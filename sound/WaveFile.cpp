#include "WaveFile.h"

#include <array>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morvane {

namespace {

constexpr std::array waveContainers { SF_FORMAT_WAV, SF_FORMAT_WAVEX, SF_FORMAT_RF64 };

bool isWaveContainer(int format)
{
    const int container = format & SF_FORMAT_TYPEMASK;
    for (int wave : waveContainers) {
        if (container == wave)
            return true;
    }
    return false;
}

// O_NONBLOCK keeps open() from waiting for a writer on a FIFO; the type check then turns away
// everything that is not a plain file before any read could block.
int openRegularFile(const std::string& fileName)
{
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0)
        return -1;
    struct stat status { };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return -1;
    }
    return descriptor;
}

} // namespace

std::unique_ptr<WaveFile> WaveFile::open(const std::string& fileName)
{
    const int descriptor = openRegularFile(fileName);
    if (descriptor < 0)
        return nullptr;
    SF_INFO info {};
    SNDFILE* file = sf_open_fd(descriptor, SFM_READ, &info, SF_FALSE);
    if (file != nullptr && isWaveContainer(info.format))
        return std::unique_ptr<WaveFile>(
            new WaveFile(descriptor, file, info.samplerate, info.channels));
    if (file != nullptr)
        sf_close(file);
    ::close(descriptor);
    return nullptr;
}

WaveFile::WaveFile(int descriptor, SNDFILE* file, int sampleRate, int channels)
    : descriptor_(descriptor)
    , file_(file)
    , sampleRate_(sampleRate)
    , channels_(channels)
{
}

WaveFile::~WaveFile()
{
    sf_close(file_);
    ::close(descriptor_);
}

std::size_t WaveFile::readFrames(float* samples, std::size_t frames)
{
    const sf_count_t read = sf_readf_float(file_, samples, static_cast<sf_count_t>(frames));
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}

} // namespace morvane
