#pragma once

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace morvane::test {

// A new, empty folder of this process's own under the temporary folder, named after `stem`, so
// that two runs of the suite at once never share scratch files.
inline std::filesystem::path makeScratchFolder(const std::string& stem)
{
    std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (mkdtemp(name.data()) == nullptr)
        throw std::runtime_error("mkdtemp failed for " + pattern);
    return name.data();
}

} // namespace morvane::test
