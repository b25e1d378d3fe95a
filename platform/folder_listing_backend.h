#pragma once

#include <vector>

#include "platform/folder_listing.h"

// What the common folder-listing code gives the system backends (posix/, win32/).
namespace platform {

// Sorts `names` in the order of lessCaseInsensitive, without an allocation per name.
void sortCaseInsensitive(std::vector<RawName>& names);

}  // namespace platform
