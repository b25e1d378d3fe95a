#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// A file name exactly as the file system stores it. On Linux that is a byte string that need not
// be valid UTF-8; it is kept untouched from the listing to the rename and decoded only for display.
using RawName = std::string;

// Which file an entry is, whatever name it bears: on Linux the device and the inode number, on
// Windows the volume's serial number and the file's id. A rename keeps it, so it tells a file the
// program renamed from another that took its name since. A file number of 0 means "not known".
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;

    bool known() const noexcept { return file != 0; }
    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// The files of a folder as the file list shows them: every entry that is not a folder (a symbolic
// link to a file counts as a file, a dangling one too), hidden names (beginning with ".") left
// out, no name pattern, sorted case-insensitively. On failure returns an empty list and sets
// `error`; on success clears it.
std::vector<RawName> listFolderFiles(const std::string& folderPath, std::error_code& error);

// The files of a folder as a list with room for at most `limit` entries shows them: the first
// `limit` in the order of listFolderFiles, and how many the folder holds in all, so that whoever
// shows the list can tell the user of the files it leaves out.
struct LimitedFileListing {
    std::vector<RawName> names;
    // Each listed file's identity, in the order of `names`, and the folder's own, from the same
    // reading of the folder.
    std::vector<FileIdentity> identities;
    FileIdentity folder;
    std::size_t total = 0;  // every file of the folder, listed or not
    std::size_t unlisted() const { return total - names.size(); }
};
LimitedFileListing listFolderFilesUpTo(const std::string& folderPath, std::size_t limit,
                                       std::error_code& error);

// The subfolders of a folder (symbolic links to folders included), hidden ones left out, sorted
// like the files.
std::vector<RawName> listSubfolders(const std::string& folderPath, std::error_code& error);

// A folder's files and its subfolders from one reading of it, each as listFolderFiles and
// listSubfolders give them: for a window that shows both, the folder is read once.
struct FolderEntries {
    std::vector<RawName> files;
    std::vector<RawName> subfolders;
    // The identity of each of `files`, in their order, and of the folder itself.
    std::vector<FileIdentity> fileIdentities;
    FileIdentity folder;
};
FolderEntries listFolderEntries(const std::string& folderPath, std::error_code& error);

// The order of both listings: names compared with ASCII letters folded to one case, ties broken by
// the raw bytes so that the order is total and stable.
bool lessCaseInsensitive(std::string_view left, std::string_view right) noexcept;

}  // namespace platform
