#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "platform/folder_listing_backend.h"

namespace platform {
namespace {

std::error_code lastError() {
    return {errno, std::system_category()};
}

enum class EntryKind { File, Folder, Gone };

// What an entry is once symbolic links are followed. d_type answers for most file systems without
// a system call; only links and file systems that leave d_type unknown need a stat.
EntryKind kindOf(int folderFd, const dirent& entry) {
    switch (entry.d_type) {
        case DT_DIR:
            return EntryKind::Folder;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return EntryKind::File;
    }
    struct stat followed {};
    if (::fstatat(folderFd, entry.d_name, &followed, 0) == 0) {
        return S_ISDIR(followed.st_mode) ? EntryKind::Folder : EntryKind::File;
    }
    if (entry.d_type == DT_LNK) {
        return EntryKind::File;  // a dangling link (or a loop) is shown as a file
    }
    // d_type unknown and following failed: a dangling link is a file; an entry that vanished since
    // readdir returned it is left out.
    struct stat own {};
    return ::fstatat(folderFd, entry.d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 ? EntryKind::File
                                                                             : EntryKind::Gone;
}

}  // namespace

// Hidden names begin with "."; a symbolic link is what it points at.
FolderEntries readFolderEntries(const std::string& folderPath, bool wantFiles, bool wantFolders,
                                std::error_code& error) {
    error.clear();
    FolderEntries entries;
    const int folderFd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        error = lastError();
        return entries;
    }
    struct stat own {};
    if (::fstat(folderFd, &own) != 0) {
        error = lastError();
        ::close(folderFd);
        return entries;
    }
    const auto device = static_cast<std::uint64_t>(own.st_dev);
    entries.folder = {device, static_cast<std::uint64_t>(own.st_ino)};
    DIR* folder = ::fdopendir(folderFd);
    if (folder == nullptr) {
        error = lastError();
        ::close(folderFd);
        return entries;
    }
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            if (errno != 0) {
                error = lastError();
                entries = {};
            }
            break;
        }
        // Hidden names begin with "."; so do "." and "..".
        if (entry->d_name[0] == '.') {
            continue;
        }
        switch (kindOf(folderFd, *entry)) {
            case EntryKind::File:
                if (wantFiles) {
                    entries.files.emplace_back(entry->d_name);
                    // The entry's inode number as the directory gives it: no call per file.
                    entries.fileIdentities.push_back(
                        {device, static_cast<std::uint64_t>(entry->d_ino)});
                }
                break;
            case EntryKind::Folder:
                if (wantFolders) {
                    entries.subfolders.emplace_back(entry->d_name);
                }
                break;
            case EntryKind::Gone:
                break;
        }
    }
    ::closedir(folder);  // closes folderFd too
    if (error) {
        return {};
    }
    return entries;
}

}  // namespace platform
