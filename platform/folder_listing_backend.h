#pragma once

#include <vector>

#include "platform/folder_listing.h"

// What the common folder-listing code gives the system backends (posix/, win32/).
namespace platform {

// Sorts `names` in the order of lessCaseInsensitive, without an allocation per name, and
// `identities` (when given, one per name) in the same order.
void sortCaseInsensitive(std::vector<RawName>& names,
                         std::vector<FileIdentity>* identities = nullptr);

// One reading of a folder: the entries of the kinds asked for, in the order the system gives
// them, hidden ones left out, with the files' identities and the folder's. On failure nothing, and
// `error` set; on success `error` cleared.
FolderEntries readFolderEntries(const std::string& folderPath, bool wantFiles, bool wantFolders,
                                std::error_code& error);

}  // namespace platform
