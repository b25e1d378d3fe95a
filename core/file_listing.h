#pragma once

#include <vector>

#include "core/file_system_access.h"
#include "core/main_window_state.h"
#include "core/main_window_view.h"
#include "platform/folder_listing.h"

namespace core {

// Gives File1 a folder's files, at most state.FileListLimit of them in the listing's order, none
// selected; the rest are counted into state.UnlistedFiles, for the notice and the run's report.
// Their identities (parallel to `files`, or empty) are kept in state.FileIdentities.
void ShowFiles(MainWindowView& view, MainWindowState& state, std::vector<platform::RawName> files,
               std::vector<platform::FileIdentity> identities = {});

// Lists Dir1's folder again into File1, so that it shows the names as they now are on disk. A
// folder that cannot be read gives an empty list; so does one that does not answer in time, and
// then this returns false.
bool RereadFiles(MainWindowView& view, MainWindowState& state, const FileSystemAccess& access = {});

}  // namespace core
