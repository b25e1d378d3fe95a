#pragma once

#include <chrono>
#include <string>
#include <system_error>

namespace platform {

// What became of making a folder the process's current folder.
enum class FolderEntryResult {
    Entered,     // it is the current folder now
    NotFound,    // no such file or folder
    NotAFolder,  // a file, not a folder
    Unreadable,  // there, but it cannot be listed or entered (permission, a drive without a disc)
    NoAnswer,    // the file system did not answer within the limit (a server that stopped)
};

struct FolderEntry {
    FolderEntryResult result = FolderEntryResult::Entered;
    // The system's error, for Unreadable (and NotFound where the system says more).
    std::error_code error;
    // The folder as a message shows it (UTF-8): the full path on Windows, where a drive-relative
    // "D:sub" only means something together with D:'s own current folder.
    std::string shownFolder;
};

// Makes `folder` the process's current folder, so that the drive, folder and file lists open
// there. Linux: the bytes as given, relative to the current folder, with no resolving of links.
// Windows: WTF-8 resolved by the system's own rules (GetFullPathNameW), so "D:" and "D:sub" go to
// D:'s current folder, as in a command prompt. The folder is probed beside the calling thread for
// at most `limit`; when it does not answer, the current folder stays as it was.
FolderEntry enterFolder(const std::string& folder, std::chrono::milliseconds limit);

}  // namespace platform
