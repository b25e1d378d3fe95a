#include "platform/folder_listing.h"

#include <windows.h>

#include "platform/folder_listing_backend.h"
#include "platform/win32/wide_names.h"

namespace platform {
namespace {

std::error_code systemError(DWORD code) {
    return {static_cast<int>(code), std::system_category()};
}

class FindHandle {
public:
    explicit FindHandle(HANDLE handle) : handle_(handle) {}
    ~FindHandle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            FindClose(handle_);
        }
    }
    FindHandle(const FindHandle&) = delete;
    FindHandle& operator=(const FindHandle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

}  // namespace

// Entries marked hidden are left out, as the system's own lists do; entries marked system are kept.
// "." and ".." are never listed. A reparse point is what it points at: a link to a folder has the
// folder attribute.
FolderEntries readFolderEntries(const std::string& folderPath, bool wantFiles, bool wantFolders,
                                std::error_code& error) {
    error.clear();
    FolderEntries entries;
    const std::optional<std::wstring> folder = win32::widePath(folderPath);
    if (!folder || folder->empty()) {
        error = systemError(ERROR_INVALID_NAME);
        return entries;
    }
    std::wstring pattern = *folder;
    if (pattern.back() != L'\\' && pattern.back() != L'/') {
        pattern += L'\\';
    }
    pattern += L'*';

    WIN32_FIND_DATAW data{};
    FindHandle find(FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                     nullptr, FIND_FIRST_EX_LARGE_FETCH));
    if (find.get() == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        const DWORD attributes = GetFileAttributesW(folder->c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            // An empty drive root has no "." entry, so nothing matches at all; a file in the
            // folder's place is told apart from a missing folder, whatever the system said.
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                error = systemError(ERROR_DIRECTORY);
            } else if (code != ERROR_FILE_NOT_FOUND) {
                error = systemError(code);
            }
            return entries;
        }
        error = systemError(code);
        return entries;
    }
    do {
        const std::wstring_view name(data.cFileName);
        if (name == L"." || name == L"..") {
            continue;
        }
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0) {
            continue;
        }
        if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            if (wantFolders) {
                entries.subfolders.push_back(win32::toWtf8(name));
            }
        } else if (wantFiles) {
            entries.files.push_back(win32::toWtf8(name));
        }
    } while (FindNextFileW(find.get(), &data));
    const DWORD code = GetLastError();
    if (code != ERROR_NO_MORE_FILES) {
        error = systemError(code);
        return {};
    }
    return entries;
}

}  // namespace platform
