// Forced into journal/ on Windows until it has its Windows file layer: the few POSIX calls it
// makes, in the C runtime's forms. A folder cannot be opened or synced there; NTFS keeps a new
// file's name with the file, so the folder's sync is taken as done.
#pragma once

#include <cerrno>
#include <ctime>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#define O_CLOEXEC _O_NOINHERIT
#define O_NOCTTY 0
#define O_DIRECTORY 0x40000000
#define F_DUPFD_CLOEXEC 0

inline int morvane_compat_open(const char* path, int flags, int mode = 0)
{
    if (flags & O_DIRECTORY)
        return _open("NUL", _O_RDONLY);
    return _open(path, flags | _O_BINARY, mode);
}
#define open morvane_compat_open
#define mkdir(path, mode) _mkdir(path)

inline int fcntl(int fd, int, int)
{
    return _dup(fd);
}
inline int fdatasync(int fd)
{
    return _commit(fd);
}
inline int fsync(int fd)
{
    return _commit(fd) == 0 || errno == EBADF ? 0 : -1;
}
inline std::tm* gmtime_r(const std::time_t* t, std::tm* out)
{
    return gmtime_s(out, t) == 0 ? out : nullptr;
}
inline std::time_t timegm(std::tm* t)
{
    return _mkgmtime(t);
}
