/*
 * Builds Dir1's rows for a folder and chooses the folder a drive opens on, using the platform path
 * helpers.
 */
#include "core/folder_navigation.h"

#include "platform/paths.h"

namespace core {

FolderRows folderRows(const std::string& folderPath,
                      const std::vector<platform::RawName>& subfolders) {
    FolderRows result;
    const std::vector<std::string> names = platform::namesBelowRoot(folderPath);
    result.rows.reserve(1 + names.size() + subfolders.size());
    std::string walked = platform::rootOf(folderPath);
    // The root row comes first at depth 0, named by its whole path.
    result.rows.push_back(FolderRow{walked, walked, 0, true});
    for (const std::string& name : names) {
        walked = platform::joinPath(walked, name);
        // Each row's depth equals its index, so /usr/share gives "/" at 0, "usr" at 1 and "share"
        // at 2, with current row 2 and subfolders at depth 3.
        result.rows.push_back(FolderRow{name, walked, static_cast<int>(result.rows.size()), true});
    }
    result.currentRow = result.rows.size() - 1;
    const int depth = static_cast<int>(result.rows.size());
    for (const platform::RawName& name : subfolders) {
        result.rows.push_back(FolderRow{name, platform::joinPath(folderPath, name), depth, false});
    }
    return result;
}

std::string folderToOpenOnDrive(const std::string& rememberedFolder, const std::string& mountPoint,
                                const std::function<bool(const std::string&)>& opens) {
    std::string folder = platform::normalizePath(rememberedFolder);
    const std::string top = platform::normalizePath(mountPoint);
    // The walk ends at the mount point, at a folder that is its own parent (a root), or at the
    // first folder that opens; opens is never asked about the mount point.
    while (folder != top && platform::parentFolder(folder) != folder && !opens(folder)) {
        folder = platform::parentFolder(folder);
    }
    return folder;
}

}  // namespace core
