#pragma once

namespace morvane::test {

// Linked in as an object library, this replaces read() for the whole test program: while an
// instance exists, reads of any file whose name starts with "stalled" wait, as reads do on a
// network home or FUSE mount that hangs. Other reads go straight to the kernel.
class StalledReads {
public:
    StalledReads();
    ~StalledReads();
    StalledReads(const StalledReads&) = delete;
    StalledReads& operator=(const StalledReads&) = delete;
};

// Likewise, while an instance exists, every read of a file whose name starts with "failing" fails
// with EIO, as reads do on a damaged disk, whoever the program runs as.
class FailingReads {
public:
    FailingReads();
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;
};

} // namespace morvane::test
