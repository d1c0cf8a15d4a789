// Where a cue file is opened from on Windows: the current folder, then the program's own folder,
// where the zip and the installer put the chimes.
#include "CueLookup.h"
#include "WidePath.h"

#include <string_view>
#include <utility>
#include <windows.h>

namespace morvane {

namespace {

namespace fs = std::filesystem;

// Either slash, a drive ("C:pinpon.wav" is relative to C:'s own current folder) or a stream
// ("pinpon.wav:x") would reach outside the fallbacks.
bool isBareName(const std::string& fileName)
{
    constexpr std::string_view folderParts("/\\:\0", 4);
    return !fileName.empty() && fileName != "." && fileName != ".."
        && fileName.find_first_of(folderParts) == std::string::npos;
}

// Opened, not merely looked at, so that a link whose target is gone counts as no file, as on
// Linux; no access asked, so that nothing is read.
bool exists(const std::string& path)
{
    const HANDLE file = CreateFileW(widePath(path).c_str(), 0,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    CloseHandle(file);
    return true;
}

} // namespace

CueLookup::CueLookup(std::vector<fs::path> fallbackFolders)
    : fallbacks_(std::move(fallbackFolders))
{
}

CueLookup CueLookup::besideThisProgram()
{
    std::wstring program(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length
            = GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
        if (length == 0)
            return CueLookup({});
        if (length < program.size()) {
            program.resize(length);
            break;
        }
        program.resize(program.size() * 2);
    }
    const std::size_t slash = program.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return CueLookup({});
    return CueLookup({ fs::path(program.substr(0, slash)) });
}

std::vector<std::string> CueLookup::find(const std::string& fileName) const
{
    if (!isBareName(fileName))
        return { fileName };
    std::vector<std::string> paths;
    if (exists(fileName))
        paths.push_back(fileName);
    for (const fs::path& folder : fallbacks_) {
        std::string path = utf8Path((folder / widePath(fileName)).wstring());
        if (exists(path))
            paths.push_back(std::move(path));
    }
    if (paths.empty())
        paths.push_back(fileName);
    return paths;
}

} // namespace morvane
