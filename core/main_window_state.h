#pragma once

#include <cstdint>
#include <deque>

namespace core {

// The state of the main window that outlives a handler.
struct MainWindowState {
    // Denominator of the meter; 1 after the load handler and the meter reset, then the number of
    // entries selected when the run took its snapshot.
    std::int16_t TotalFiles = 0;
    // Selected entries processed so far in the current run.
    std::int16_t DoneFiles = 0;
    // Snapshot of the selection during a run (element k-1 is entry k-1's selected state); empty
    // whenever no run is in progress.
    std::deque<bool> SelectionFlags;
    // Lets CountSelectedFiles untick Check1 without the click handler clearing the selection.
    bool SkipUncheck = false;
    // A recount asked for by the user (a mouse release over File1 or a selection key) is running;
    // one asked for inside its yields waits for it and then runs (see File1MouseUp).
    bool UserRecountRunning = false;
    bool UserRecountPending = false;
};

}  // namespace core
