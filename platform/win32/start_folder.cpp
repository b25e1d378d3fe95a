/*
 * Makes a folder the process's current folder after checking that it exists, is a folder and can
 * be listed. The check runs on a thread that is waited on for a bounded time. enterFolder resolves
 * the name to a full path and lets probeFolder classify it into a FolderEntry. Only when the
 * answer is Entered does enterFolder call SetCurrentDirectoryW.
 */
#include "platform/start_folder.h"

#include <windows.h>

#include <optional>

#include "platform/detached_question.h"
#include "platform/win32/wide_names.h"

namespace platform {

namespace {

std::error_code lastError() {
    return {static_cast<int>(GetLastError()), std::system_category()};
}

// The full path by the system's rules: "D:" and "D:sub" take D:'s current folder, a "\sub" the
// current drive's root, "/" is a separator. Nothing when the system refuses the name.
std::optional<std::wstring> fullPath(const std::wstring& folder) {
    // The first call gives the size including the terminator, and success returns a smaller count.
    // A count that is not smaller means the result grew in between, and the loop retries with it;
    // 0 ends with nothing.
    DWORD size = GetFullPathNameW(folder.c_str(), 0, nullptr, nullptr);
    while (size != 0) {
        std::wstring path(size, L'\0');
        const DWORD written = GetFullPathNameW(folder.c_str(), size, path.data(), nullptr);
        if (written == 0) {
            break;
        }
        if (written < size) {
            path.resize(written);
            return path;
        }
        size = written;
    }
    return std::nullopt;
}

FolderEntry probeFolder(const std::wstring& path) {
    FolderEntry entry;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        entry.error = lastError();
        // Missing or malformed names and a drive that does not exist count as not found. Any other
        // failure, such as denied access, counts as unreadable.
        const DWORD code = GetLastError();
        entry.result = code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
                               code == ERROR_INVALID_NAME || code == ERROR_BAD_PATHNAME ||
                               code == ERROR_INVALID_DRIVE
                           ? FolderEntryResult::NotFound
                           : FolderEntryResult::Unreadable;
        return entry;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        entry.result = FolderEntryResult::NotAFolder;
        return entry;
    }
    // The file list has to list it: the first entry of a search shows that it can.
    std::wstring pattern = path;
    if (!pattern.empty() && pattern.back() != L'\\') {
        pattern += L'\\';
    }
    pattern += L'*';
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                           FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) {
        // ERROR_FILE_NOT_FOUND means the search ran but matched nothing, so the folder still
        // counts as listable.
        if (GetLastError() != ERROR_FILE_NOT_FOUND) {
            entry.result = FolderEntryResult::Unreadable;
            entry.error = lastError();
        }
        return entry;
    }
    FindClose(search);
    return entry;
}

}  // namespace

FolderEntry enterFolder(const std::string& folder, std::chrono::milliseconds limit) {
    const std::optional<std::wstring> wide = win32::fromWtf8(folder);
    const std::optional<std::wstring> path = wide ? fullPath(*wide) : std::nullopt;
    if (!path) {
        return FolderEntry{FolderEntryResult::NotFound, {}, folder};
    }
    // The lambda holds its own copy of the path. If no answer comes within limit, the entry stays
    // NoAnswer and the current folder is left as it was.
    const DetachedQuestion<FolderEntry> probe([path = *path] { return probeFolder(path); });
    FolderEntry entry{FolderEntryResult::NoAnswer, {}, {}};
    if (const auto answer = probe.waitFor(limit)) {
        entry = *answer;
    }
    entry.shownFolder = win32::toWtf8(*path);
    // Setting the folder can still fail after a good probe; that failure is reported as unreadable
    // with its own code.
    if (entry.result == FolderEntryResult::Entered && !SetCurrentDirectoryW(path->c_str())) {
        entry.result = FolderEntryResult::Unreadable;
        entry.error = lastError();
    }
    return entry;
}

}  // namespace platform
