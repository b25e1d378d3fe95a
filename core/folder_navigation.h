#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "core/folder_row.h"
#include "platform/folder_listing.h"

// The rules of the folder list: which rows it shows for a folder, and where a drive opens.
namespace core {

struct FolderRows {
    std::vector<FolderRow> rows;
    std::size_t currentRow = 0;
};

// Dir1's rows for a normalised absolute folder: the folders of its path from the root down, each
// open and one step deeper than the one before, the folder itself last of them and current; then
// its subfolders, closed, one step further in, in the order given.
FolderRows folderRows(const std::string& folderPath,
                      const std::vector<platform::RawName>& subfolders);

// The folder a drive opens on: the folder remembered for it, or, when that no longer opens (it was
// removed or renamed meanwhile), the nearest folder above it that does. The walk never leaves the
// drive: it ends at the drive's mount point, which is returned as it is when nothing opens (the
// caller's open then reports why).
std::string folderToOpenOnDrive(const std::string& rememberedFolder, const std::string& mountPoint,
                                const std::function<bool(const std::string&)>& opens);

}  // namespace core
