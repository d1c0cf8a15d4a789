#include "WaveFile.h"

#include <array>
#include <cerrno>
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

// libsndfile's own descriptor functions close the descriptor when a file fails to open, even
// when told not to; a second close could then take a descriptor another thread just opened
// (libpulse's shared memory). Reading through these callbacks leaves closing to WaveFile alone.
int descriptorOf(void* source)
{
    return *static_cast<const int*>(source);
}

sf_count_t fileLength(void* source)
{
    struct stat status { };
    return ::fstat(descriptorOf(source), &status) == 0 ? status.st_size : -1;
}

sf_count_t seekTo(sf_count_t offset, int whence, void* source)
{
    return ::lseek(descriptorOf(source), offset, whence);
}

sf_count_t readInto(void* buffer, sf_count_t count, void* source)
{
    auto* bytes = static_cast<char*>(buffer);
    sf_count_t done = 0;
    while (done < count) {
        const ssize_t got
            = ::read(descriptorOf(source), bytes + done, static_cast<std::size_t>(count - done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

sf_count_t writeNothing(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t position(void* source)
{
    return ::lseek(descriptorOf(source), 0, SEEK_CUR);
}

SF_VIRTUAL_IO descriptorIo { fileLength, seekTo, readInto, writeNothing, position };

} // namespace

std::unique_ptr<WaveFile> WaveFile::open(const std::string& fileName)
{
    const int descriptor = openRegularFile(fileName);
    if (descriptor < 0)
        return nullptr;
    std::unique_ptr<WaveFile> wave(new WaveFile(descriptor));
    if (!wave->decode())
        return nullptr;
    return wave;
}

WaveFile::WaveFile(int descriptor)
    : descriptor_(descriptor)
{
}

bool WaveFile::decode()
{
    SF_INFO info {};
    file_ = sf_open_virtual(&descriptorIo, SFM_READ, &info, &descriptor_);
    if (file_ == nullptr || !isWaveContainer(info.format))
        return false;
    sampleRate_ = info.samplerate;
    channels_ = info.channels;
    return true;
}

WaveFile::~WaveFile()
{
    if (file_ != nullptr)
        sf_close(file_);
    ::close(descriptor_);
}

std::size_t WaveFile::readFrames(float* samples, std::size_t frames)
{
    const sf_count_t read = sf_readf_float(file_, samples, static_cast<sf_count_t>(frames));
    return read > 0 ? static_cast<std::size_t>(read) : 0;
}

} // namespace morvane
