// What the journal needs of Windows alone: its folder, wide paths, and errors as errno values.
#include "JournalFile.h"
#include "WidePath.h"

#include <cerrno>
#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

namespace morvane {

// The roaming folder, not the local one: a pupil's lessons follow the pupil to whichever
// classroom computer the school's profiles log them in on, and the journals are small.
std::string journalFolder()
{
    wchar_t* folder = nullptr;
    std::string path;
    if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder) == S_OK)
        path = utf8Path(folder) + pathSeparator + "morvane";
    ::CoTaskMemFree(folder);
    return path;
}

int errnoOf(unsigned long error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return EACCES;
    case ERROR_WRITE_PROTECT:
        return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return EEXIST;
    case ERROR_INVALID_HANDLE:
        return EBADF;
    case ERROR_INVALID_NAME:
        return EINVAL;
    case ERROR_DIRECTORY:
        return ENOTDIR;
    default:
        return EIO;
    }
}

} // namespace morvane
