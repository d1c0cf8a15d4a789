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

} // namespace morvane::test
