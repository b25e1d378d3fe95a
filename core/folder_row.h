#pragma once

#include <string>

namespace core {

// One row of Dir1: a folder of the current path (open, from the root down) or a subfolder of the
// current folder (closed, one step further in).
struct FolderRow {
    std::string name;  // raw bytes; a root shows its whole path ("/", "C:\")
    std::string path;  // the folder's full path
    int depth = 0;     // indentation steps from the root
    bool open = false;

    bool operator==(const FolderRow&) const = default;
};

}  // namespace core
