#pragma once

// The three ways FolderRenamer can rename a file without replacing another, exposed so that tests
// can drive each of them on an ordinary folder. Not part of the platform interface.

#include <atomic>
#include <string>
#include <system_error>

namespace platform::posix {

enum class RenameMethod {
    NoReplaceFlag,   // renameat2(RENAME_NOREPLACE): atomic; refused by some file systems (EINVAL)
    LinkThenUnlink,  // linkat + unlinkat: never replaces; needs hard links
    // check the target name is free (O_EXCL), then renameat, only where the file system's rename
    // itself refuses an existing target; elsewhere refused (replaceRiskError()): the last resort
    CheckThenRename
};

// What a plain rename does onto an existing name on a folder's file system, once learnt.
enum class PlainRename { Unknown, Refuses, Replaces };

// Renames `from` to `to` inside the folder open as `folderFd` by `method` alone, with no fallback
// to another method. Returns the system's error, or an empty error_code on success.
// `plainRename` keeps what CheckThenRename learnt of the file system between calls (null: learnt
// anew for this call).
std::error_code renameWithMethod(int folderFd, RenameMethod method, const std::string& from,
                                 const std::string& to,
                                 std::atomic<PlainRename>* plainRename = nullptr) noexcept;

}  // namespace platform::posix
