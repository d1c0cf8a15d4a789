// Reading a cue file on Windows; the decoding is WaveFile.cpp's.
#include "WaveFile.h"
#include "WidePath.h"

#include <windows.h>

namespace morvane {

namespace {

// A missing file, or a missing folder on its way, is a cue left out.
bool isMissing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND
        || error == ERROR_INVALID_NAME || error == ERROR_BAD_NETPATH
        || error == ERROR_INVALID_DRIVE;
}

// Opened with backup semantics so that a folder opens too and is named as one. Devices (CON, NUL,
// COM1) and pipes are turned away by their type before any read could block on them; opening a
// pipe never waits for its server.
HANDLE openRegularFile(const std::string& fileName, std::size_t& size, WaveRefusal& refusal)
{
    const HANDLE file = CreateFileW(widePath(fileName).c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        refusal = { isMissing(error) ? WaveFault::Missing : WaveFault::Unreadable, error };
        return INVALID_HANDLE_VALUE;
    }
    BY_HANDLE_FILE_INFORMATION status {};
    if (GetFileType(file) != FILE_TYPE_DISK)
        refusal = { WaveFault::NotARegularFile };
    else if (!GetFileInformationByHandle(file, &status))
        refusal = { WaveFault::Unreadable, static_cast<std::int64_t>(GetLastError()) };
    else if ((status.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        refusal = { WaveFault::Folder };
    else {
        const std::uint64_t bytes
            = (std::uint64_t { status.nFileSizeHigh } << 32) | status.nFileSizeLow;
        if (bytes > WaveLimits::fileBytes) {
            refusal = { WaveFault::TooLarge, static_cast<std::int64_t>(bytes) };
        } else {
            size = static_cast<std::size_t>(bytes);
            return file;
        }
    }
    CloseHandle(file);
    return INVALID_HANDLE_VALUE;
}

} // namespace

std::unique_ptr<const WaveCue> readWaveFile(const std::string& fileName, WaveRefusal* refusal)
{
    WaveRefusal unused;
    WaveRefusal& why = refusal != nullptr ? *refusal : unused;
    why = {};
    std::size_t size = 0;
    const HANDLE file = openRegularFile(fileName, size, why);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    // One byte more than the file had, to notice one that grew since.
    std::vector<std::uint8_t> bytes(size + 1);
    std::size_t done = 0;
    while (done < bytes.size()) {
        DWORD got = 0;
        if (!ReadFile(file, bytes.data() + done, static_cast<DWORD>(bytes.size() - done), &got,
                nullptr)) {
            why = { WaveFault::Unreadable, static_cast<std::int64_t>(GetLastError()) };
            break;
        }
        if (got == 0)
            break;
        done += got;
    }
    CloseHandle(file);
    if (why.fault != WaveFault::None)
        return nullptr;
    if (done != size) {
        why = { WaveFault::Changed };
        return nullptr;
    }
    bytes.resize(size);
    return decodeWave(bytes, &why);
}

} // namespace morvane
