#pragma once

namespace morvane {

// Told of what happens to the run, beside the view operations, by the handlers that make it
// happen. It never touches the window; it may only remember.
class RunObserver {
public:
    virtual ~RunObserver() = default;
    // Column tossNo now shows `face` (1 front, 2 back).
    virtual void tossLanded(int tossNo, int face) = 0;
    // Column 100 has filled; the run stays on the table until Init.
    virtual void runCompleted() = 0;
    // Init is about to clear the table.
    virtual void runCleared() = 0;
};

} // namespace morvane
