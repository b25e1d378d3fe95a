#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/folder_listing.h"

namespace core {

// The most entries File1 holds: its counters and indexes are 16-bit.
inline constexpr std::int16_t kMaxFileEntries = 32767;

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
    // Files of File1's folder that the list could not show at its last listing (it holds at
    // most FileListLimit); no run reaches them.
    std::size_t UnlistedFiles = 0;
    // The identity of each of File1's entries, in list order, from the listing it shows: the
    // run's journal records them (empty where the listing gave none).
    std::vector<platform::FileIdentity> FileIdentities;
    // The most entries File1 is given: 32,767, or fewer where a test wants to go beyond it
    // without a folder of 32,768 files.
    std::size_t FileListLimit = kMaxFileEntries;
};

}  // namespace core
