#pragma once

#include "JournalFile.h"
#include "RunHistory.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace morvane {

// Writes every run kept in this lesson and made in it (played or quick; opened runs are there
// already) to a journal file of its own in `folder`, as it is kept: one write() per change, so
// that it survives the program's end however it comes, then synced to the disk on a thread of
// its own, so that it survives a power cut without the user's thread waiting on the disk. A
// fresh lesson (RunHistory::clearKept) starts a new journal with its next kept run. Nothing is
// read or created before the first kept run. A journal that cannot be written leaves the runs in
// memory; they are tried again with the next kept run, and failure() tells what went wrong.
class Journal {
public:
    struct Failure {
        std::string path; // what could not be created, written or synced
        int error = 0; // its errno
    };
    using Clock = std::function<std::int64_t()>; // milliseconds since the epoch

    // `folder` empty: there is no data folder, and every kept run is a failure.
    Journal(RunHistory& history, std::string folder, Clock clock = {});
    ~Journal();
    Journal(const Journal&) = delete;
    Journal& operator=(const Journal&) = delete;

    const std::string& folder() const { return folder_; }
    // The journal being written, empty before the lesson's first kept run.
    const std::string& currentPath() const { return path_; }
    // The journals of the folder but the one being written, the newest first.
    std::vector<Lesson> earlierLessons() const;

    // The first failure since the start, if any; the sync thread may set it at any time.
    bool failed() const;
    Failure failure() const;

    // Blocks until everything written so far is synced; for tests and the end.
    void waitSynced();

private:
    void changed(RunHistory::Change change);
    void writePending();
    bool openJournal();
    bool writeWhole(const std::string& text);
    void closeJournal();
    void fail(const std::string& path, int error);
    void requestSync();
    void syncLoop();

    RunHistory& history_;
    std::string folder_;
    Clock clock_;
    int listener_ = 0;
    std::size_t journaled_ = 0; // history_.kept() up to here is written or not to be written
    int fd_ = -1;
    std::string path_;
    off_t size_ = 0; // of the journal, all of it records written whole
    int sequence_ = 0; // journals this program has created
    bool newFile_ = false; // its folder not yet synced since it was created

    struct SyncJob {
        int fd; // a duplicate of the journal's, closed by the sync thread; -1: the folder alone
        std::string path;
        bool folderToo;
    };
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<SyncJob> jobs_;
    bool syncing_ = false;
    bool stopping_ = false;
    bool hasFailed_ = false;
    Failure failure_;
    std::thread syncThread_; // started with the first journal
};

} // namespace morvane
