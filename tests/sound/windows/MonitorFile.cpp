#include "MonitorFile.h"

#include <cstdlib>
#include <thread>

namespace morvane::test {

MonitorFile::MonitorFile()
{
    const char* name = std::getenv("MORVANE_MONITOR_FILE");
    if (name == nullptr)
        return;
    file_ = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, 0, nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
        return;
    // From the last whole sample on: what was played before this recorder is not its business.
    LARGE_INTEGER size {};
    GetFileSizeEx(file_, &size);
    LARGE_INTEGER start {};
    start.QuadPart = size.QuadPart - size.QuadPart % static_cast<LONGLONG>(sizeof(float));
    SetFilePointerEx(file_, start, nullptr, FILE_BEGIN);
}

MonitorFile::~MonitorFile()
{
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
}

// parecord appends every 20 ms; the file is looked at again each few milliseconds until the
// samples are there or the deadline passes.
std::optional<std::vector<float>> MonitorFile::read(
    std::size_t frames, std::chrono::steady_clock::time_point deadline)
{
    std::vector<float> samples(frames);
    auto* bytes = reinterpret_cast<char*>(samples.data());
    const std::size_t wanted = frames * sizeof(float);
    std::size_t filled = 0;
    while (filled < wanted) {
        DWORD got = 0;
        if (!ReadFile(file_, bytes + filled, static_cast<DWORD>(wanted - filled), &got, nullptr))
            return std::nullopt;
        filled += got;
        if (got == 0) {
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return samples;
}

} // namespace morvane::test
