#pragma once

#include <string>
#include <string_view>

// What the common volume code asks of the system backends (posix/, win32/).
namespace platform {

// Whether a mount point read from a mount table names a place on this system: an absolute path
// on POSIX, any text on Windows. parseMountInfo keeps only the mounts for which it holds.
bool isMountPointForm(std::string_view mountPoint);

// A drive's current folder before any folder on it has been visited in this session.
std::string initialCurrentFolder(const std::string& mountPoint);

}  // namespace platform
