#pragma once

#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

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
