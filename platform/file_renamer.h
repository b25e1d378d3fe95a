#pragma once

#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/folder_listing.h"

namespace platform {

// The refusal of a rename on a file system that offers no way to rename a file without the risk of
// replacing another program's file under the new name: neither a rename that refuses an existing
// name nor hard links (FAT through fusefat, for example). Its message is the reason in Chinese.
std::error_code replaceRiskError() noexcept;

// An open folder in which files are renamed. Every rename is relative to the folder that was
// opened, so a folder swapped behind our back cannot redirect it.
class FolderRenamer {
public:
    // Opens `folderPath`; openError() tells whether that worked. A folder that could not be opened
    // fails every rename with the same error.
    explicit FolderRenamer(const std::string& folderPath);
    ~FolderRenamer();
    FolderRenamer(const FolderRenamer&) = delete;
    FolderRenamer& operator=(const FolderRenamer&) = delete;

    std::error_code openError() const noexcept;

    // The identity of the folder that was opened (as the folder listing gives it), so that a
    // caller can tell whether its path still leads to the folder it knew. Not known (0) when the
    // folder could not be opened or asked.
    FileIdentity folderIdentity() const noexcept;

    // The identity of the entry `name` of this folder itself (a link's own, not what it points at),
    // as the folder listing gives it. Nothing, with `error` clear, when the folder holds no such
    // name; nothing with `error` set when it could not be asked.
    std::optional<FileIdentity> identityOf(const std::string& name,
                                           std::error_code& error) const noexcept;

    // Gives the file named `from` the name `to` in this folder. Never replaces an existing entry:
    // when `to` exists the call fails with EEXIST (or the file system's own refusal). Returns the
    // system's error, or an empty error_code on success; never throws.
    std::error_code renameNoReplace(const std::string& from, const std::string& to) const noexcept;

    // Every name this folder holds now (files, folders, links and hidden names; never "." or
    // ".."), exactly as stored and unsorted, read through the folder that was opened, wherever its
    // path leads by now. Whether a name exists is a byte comparison against this listing: on a
    // file system that ignores letter case a lookup by name would also find another spelling. On
    // failure (the folder cannot be read, was removed, or its file system is gone) returns an
    // empty list and sets `error`; on success clears it.
    std::vector<std::string> listNames(std::error_code& error) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
