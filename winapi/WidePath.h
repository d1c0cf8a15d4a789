#pragma once

// The program's file names are UTF-8; Windows takes UTF-16 paths, which reach every name the
// user's folders can hold, where the ANSI code page reaches only some.

#include <string>
#include <windows.h>

namespace morvane {

inline std::wstring widePath(const std::string& path)
{
    if (path.empty())
        return {};
    const int size
        = MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), wide.data(), size);
    return wide;
}

inline std::string utf8Path(const std::wstring& path)
{
    if (path.empty())
        return {};
    const int size = WideCharToMultiByte(
        CP_UTF8, 0, path.data(), static_cast<int>(path.size()), nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, path.data(), static_cast<int>(path.size()), narrow.data(), size,
        nullptr, nullptr);
    return narrow;
}

} // namespace morvane
