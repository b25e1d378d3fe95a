#include "platform/start_folder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/detached_question.h"
#include "platform/display_name.h"
#include "platform/folder_listing.h"

namespace platform {

namespace {

FolderEntry probeFolder(const std::string& folder) {
    FolderEntry entry;
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) {
        const int error = errno;
        entry.result = error == ENOENT || error == ENOTDIR ? FolderEntryResult::NotFound
                                                           : FolderEntryResult::Unreadable;
        entry.error = std::error_code(error, std::generic_category());
        return entry;
    }
    if (!S_ISDIR(status.st_mode)) {
        entry.result = FolderEntryResult::NotAFolder;
        return entry;
    }
    // The file list lists it and the rename works in it: it has to open as a folder and be
    // searchable, which is what entering it asks.
    DIR* opened = opendir(folder.c_str());
    if (opened == nullptr || access(folder.c_str(), X_OK) != 0) {
        entry.result = FolderEntryResult::Unreadable;
        entry.error = std::error_code(errno, std::generic_category());
    }
    if (opened != nullptr) {
        closedir(opened);
    }
    return entry;
}

}  // namespace

FolderEntry enterFolder(const std::string& folder, std::chrono::milliseconds limit) {
    const DetachedQuestion<FolderEntry> probe([folder] { return probeFolder(folder); });
    FolderEntry entry{FolderEntryResult::NoAnswer, {}, {}};
    if (const auto answer = probe.waitFor(limit)) {
        entry = *answer;
    }
    entry.shownFolder = displayName(folder);
    // The probe answered just now, so the folder is there to enter.
    if (entry.result == FolderEntryResult::Entered && chdir(folder.c_str()) != 0) {
        entry.result = FolderEntryResult::Unreadable;
        entry.error = std::error_code(errno, std::generic_category());
    }
    return entry;
}

}  // namespace platform
