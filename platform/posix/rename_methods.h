#pragma once

// The three ways FolderRenamer can rename a file without replacing another, exposed so that tests
// can drive each of them on an ordinary folder. Not part of the platform interface.

#include <string>
#include <system_error>

namespace platform::posix {

enum class RenameMethod {
    NoReplaceFlag,   // renameat2(RENAME_NOREPLACE): atomic; refused by some file systems (EINVAL)
    LinkThenUnlink,  // linkat + unlinkat: never replaces; needs hard links
    CheckThenRename  // reserve the target name (O_EXCL), then renameat: the last resort
};

// Renames `from` to `to` inside the folder open as `folderFd` by `method` alone, with no fallback
// to another method. Returns the system's error, or an empty error_code on success.
std::error_code renameWithMethod(int folderFd, RenameMethod method, const std::string& from,
                                 const std::string& to) noexcept;

}  // namespace platform::posix
