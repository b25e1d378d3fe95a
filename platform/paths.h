#pragma once

#include <string>
#include <string_view>
#include <vector>

// The path rules of the system: its separator, what an absolute path and its root look like, and
// how paths are taken apart and joined. Lexical only: nothing here touches the file system, so a
// symbolic link stays as the user walked it.
namespace platform {

// The character that separates folders in a path ('/' here, '\\' on Windows).
char pathSeparator() noexcept;

// Whether `path` is absolute: "/..." on POSIX; "X:\..." or "\\server\share..." on Windows.
bool isAbsolutePath(std::string_view path);

// The root of an absolute path: "/" on POSIX; "C:\" or "\\server\share\" on Windows. Empty for a
// path that is not absolute.
std::string rootOf(std::string_view path);

// An absolute path cleaned up: no empty or "." components, no trailing separator (the root keeps
// its own), ".." taking back one component but never the root.
std::string normalizePath(std::string_view absolutePath);

// The names of the folders of a normalised absolute path below its root, outermost first.
std::vector<std::string> namesBelowRoot(std::string_view absolutePath);

// The folder that holds a normalised absolute path; the root for the root itself.
std::string parentFolder(std::string_view absolutePath);

// `name` inside `folder`, with exactly one separator between them.
std::string joinPath(std::string_view folder, std::string_view name);

// The folder followed by exactly one separator: what a name is appended to.
std::string folderPrefix(std::string_view folder);

// The drive text as a message shows it. Windows upper-cases it, as its drive list always did; a
// POSIX mount point keeps its case, because a path is case-sensitive there and its upper-case
// form would name a folder that does not exist, and is shown as displayName shows a name.
std::string driveTextForMessage(std::string_view driveText);

}  // namespace platform
