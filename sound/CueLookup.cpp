#include "CueLookup.h"

#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <utility>

namespace morvane {

namespace {

namespace fs = std::filesystem;

// Anything with a folder part, or naming a folder itself, could reach outside the fallbacks.
bool isBareName(const std::string& fileName)
{
    // The length is given because the second character is a NUL, which would end both the literal
    // and, through c_str(), a file name.
    constexpr std::string_view folderParts("/\0", 2);
    return !fileName.empty() && fileName != "." && fileName != ".."
        && fileName.find_first_of(folderParts) == std::string::npos;
}

bool exists(const std::string& path)
{
    struct stat status { };
    return ::stat(path.c_str(), &status) == 0;
}

} // namespace

CueLookup::CueLookup(std::vector<fs::path> fallbackFolders)
    : fallbacks_(std::move(fallbackFolders))
{
}

CueLookup CueLookup::besideThisProgram()
{
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    // Without a usable program path there are no fallbacks, and only the current folder counts.
    if (error || !program.is_absolute())
        return CueLookup({});
    const fs::path folder = program.parent_path();
    return CueLookup({ (folder / MORVANE_CHIMES_FROM_BINDIR).lexically_normal(), folder });
}

std::vector<std::string> CueLookup::find(const std::string& fileName) const
{
    if (!isBareName(fileName))
        return { fileName };
    std::vector<std::string> paths;
    // A dangling link is no file: it must not keep the installed chime from sounding.
    if (exists(fileName))
        paths.push_back(fileName);
    for (const fs::path& folder : fallbacks_) {
        std::string path = (folder / fileName).string();
        if (exists(path))
            paths.push_back(std::move(path));
    }
    if (paths.empty())
        paths.push_back(fileName);
    return paths;
}

} // namespace morvane
