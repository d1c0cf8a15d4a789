#include "Journal.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include "WidePath.h"
#include <filesystem>

#include <io.h>
#include <windows.h>
#endif

namespace morvane {

namespace {

std::int64_t systemMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch())
        .count();
}

#ifdef _WIN32
// Creates the folder and those above it that are missing; private already, as the user's
// application data folder is.
int makeFolder(const std::string& folder)
{
    const std::wstring wide = widePath(folder);
    const std::size_t root = std::filesystem::path(wide).root_path().native().size();
    for (std::size_t slash = wide.find_first_of(L"\\/", root);;
         slash = wide.find_first_of(L"\\/", slash + 1)) {
        const std::wstring part = wide.substr(0, slash);
        if (part.size() > root && ::_wmkdir(part.c_str()) != 0) {
            if (errno != EEXIST)
                return errno;
            // A file in the way, which POSIX would name so.
            const DWORD attributes = ::GetFileAttributesW(part.c_str());
            if (attributes != INVALID_FILE_ATTRIBUTES
                && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
                return ENOTDIR;
        }
        if (slash == std::wstring::npos)
            break;
    }
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return errnoOf(::GetLastError());
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
}

// A new journal as a C runtime descriptor, so that the rest is as on Linux. Shared for deletion,
// so that the oldest journals can go while the sync thread still holds one of them, as on Linux;
// binary, so that a write is the one WriteFile of its bytes, as they are.
int createJournalFile(const std::string& path)
{
    const HANDLE file = ::CreateFileW(widePath(path).c_str(), GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        errno = errnoOf(::GetLastError());
        return -1;
    }
    const int fd = ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_APPEND | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(file);
        errno = EMFILE;
    }
    return fd;
}

// The durable write of a file and its metadata; FlushFileBuffers reports through Windows' errors.
int syncFile(int fd)
{
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE)
        return EBADF;
    return ::FlushFileBuffers(handle) ? 0 : errnoOf(::GetLastError());
}

// A new file's name: NTFS logs it, and the file's own flush forces that log to the disk. The
// folder is flushed as well where the file system takes that; where it does not (it answers
// that it cannot, or that it will not for a folder), the file's flush is all there is.
int syncFolder(const std::string& folder)
{
    const HANDLE handle = ::CreateFileW(widePath(folder).c_str(), GENERIC_READ | GENERIC_WRITE,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return errnoOf(::GetLastError());
    DWORD error = ::FlushFileBuffers(handle) ? 0 : ::GetLastError();
    ::CloseHandle(handle);
    if (error == ERROR_ACCESS_DENIED || error == ERROR_INVALID_FUNCTION)
        error = 0;
    return error == 0 ? 0 : errnoOf(error);
}
#else
// Creates the folder and those above it that are missing, private as XDG asks of them.
int makeFolder(const std::string& folder)
{
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return errno;
        if (slash == std::string::npos)
            break;
    }
    struct stat status { };
    if (::stat(folder.c_str(), &status) != 0)
        return errno;
    return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
}
#endif

} // namespace

Journal::Journal(RunHistory& history, std::string folder, Clock clock)
    : history_(history)
    , folder_(std::move(folder))
    , clock_(clock ? std::move(clock) : Clock(systemMs))
{
    listener_ = history_.addListener([this](RunHistory::Change change) { changed(change); });
}

Journal::~Journal()
{
    history_.removeListener(listener_);
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (syncThread_.joinable())
        syncThread_.join();
    if (fd_ >= 0)
        ::close(fd_);
}

std::vector<Lesson> Journal::earlierLessons() const
{
    std::vector<Lesson> lessons = listLessons(folder_);
    std::erase_if(lessons, [this](const Lesson& lesson) { return lesson.path == path_; });
    return lessons;
}

bool Journal::failed() const
{
    const std::lock_guard lock(mutex_);
    return hasFailed_;
}

Journal::Failure Journal::failure() const
{
    const std::lock_guard lock(mutex_);
    return failure_;
}

void Journal::waitSynced()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !syncing_; });
}

void Journal::changed(RunHistory::Change change)
{
    if (change == RunHistory::Change::LessonCleared) {
        // The cleared runs stay in their journal; the lesson after them gets one of its own.
        closeJournal();
        journaled_ = 0;
    } else if (change == RunHistory::Change::Kept) {
        writePending();
    }
}

void Journal::writePending()
{
    const std::vector<Run>& kept = history_.kept();
    std::string text;
    for (std::size_t i = journaled_; i < kept.size(); ++i) {
        if (!kept[i].opened)
            appendRecord(text, kept[i]);
    }
    if (text.empty()) {
        journaled_ = kept.size();
        return;
    }
    if (fd_ < 0 && !openJournal())
        return;
    if (size_ == 0)
        text.insert(0, journalFirstLine);
    if (!writeWhole(text))
        return;
    journaled_ = kept.size();
    requestSync();
}

bool Journal::openJournal()
{
    if (folder_.empty()) {
        fail("$XDG_DATA_HOME", ENOENT);
        return false;
    }
    if (const int error = makeFolder(folder_); error != 0) {
        fail(folder_, error);
        return false;
    }
    const long pid = static_cast<long>(::getpid());
    const std::int64_t now = clock_();
    for (;;) {
        const std::string path = folder_ + pathSeparator + journalName(now, pid, sequence_++);
#ifdef _WIN32
        const int fd = createJournalFile(path);
#else
        const int fd
            = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_APPEND | O_CLOEXEC, 0600);
#endif
        if (fd < 0 && errno == EEXIST)
            continue;
        if (fd < 0) {
            fail(path, errno);
            return false;
        }
        fd_ = fd;
        path_ = path;
        size_ = 0;
        newFile_ = true;
        break;
    }
    removeOldJournals(folder_);
    if (!syncThread_.joinable())
        syncThread_ = std::thread([this] { syncLoop(); });
    return true;
}

bool Journal::writeWhole(const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0) {
            const int error = wrote < 0 ? errno : EIO;
            fail(path_, error);
            // Back to the last whole record, so that the runs can follow when they are tried
            // again; a journal that cannot be cut back is left for a new one.
            if (done > 0 && ::ftruncate(fd_, size_) != 0)
                closeJournal();
            return false;
        }
        done += static_cast<std::size_t>(wrote);
    }
    size_ += static_cast<off_t>(text.size());
    return true;
}

void Journal::closeJournal()
{
    if (fd_ < 0)
        return;
    // The sync thread holds a duplicate of every journal it still has to sync.
    ::close(fd_);
    fd_ = -1;
    path_.clear();
    size_ = 0;
}

void Journal::fail(const std::string& path, int error)
{
    const std::lock_guard lock(mutex_);
    if (hasFailed_)
        return;
    hasFailed_ = true;
    failure_ = { path, error };
}

void Journal::requestSync()
{
#ifdef _WIN32
    const int fd = ::_dup(fd_);
#else
    const int fd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
#endif
    {
        const std::lock_guard lock(mutex_);
        // A new file's name is on the disk only once its folder is synced too.
        jobs_.push_back({ fd, path_, newFile_ });
    }
    newFile_ = false;
    wake_.notify_one();
}

void Journal::syncLoop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty())
            return;
        const SyncJob job = std::move(jobs_.front());
        jobs_.pop_front();
        syncing_ = true;
        lock.unlock();
        int error = 0;
        std::string failedPath = job.path;
#ifdef _WIN32
        error = job.fd < 0 ? EBADF : syncFile(job.fd);
        if (job.fd >= 0)
            ::close(job.fd);
        if (error == 0 && job.folderToo) {
            error = syncFolder(folder_);
            if (error != 0)
                failedPath = folder_;
        }
#else
        if (job.fd < 0 || ::fdatasync(job.fd) != 0)
            error = job.fd < 0 ? EBADF : errno;
        if (job.fd >= 0)
            ::close(job.fd);
        if (error == 0 && job.folderToo) {
            const int folder = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (folder < 0 || ::fsync(folder) != 0) {
                error = errno;
                failedPath = folder_;
            }
            if (folder >= 0)
                ::close(folder);
        }
#endif
        if (error != 0)
            fail(failedPath, error);
        lock.lock();
        syncing_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

} // namespace morvane
