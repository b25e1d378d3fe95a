/*
 * POSIX path rules: "/" separates, a leading "/" makes a path absolute with root "/", and drive
 * text goes through displayName.
 */
#include "platform/paths.h"

#include "platform/display_name.h"

namespace platform {

char pathSeparator() noexcept {
    return '/';
}

bool isAbsolutePath(std::string_view path) {
    return !path.empty() && path.front() == '/';
}

std::string rootOf(std::string_view path) {
    return isAbsolutePath(path) ? "/" : "";
}

std::string driveTextForMessage(std::string_view driveText) {
    return displayName(driveText);
}

}  // namespace platform
