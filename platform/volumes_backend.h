#pragma once

#include <string>

// What the common volume code asks of the system backends (posix/, win32/).
namespace platform {

// A drive's current folder before any folder on it has been visited in this session.
std::string initialCurrentFolder(const std::string& mountPoint);

}  // namespace platform
