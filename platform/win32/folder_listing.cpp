#include "platform/folder_listing.h"

#include <windows.h>

#include <cstdint>
#include <vector>

#include "platform/folder_listing_backend.h"
#include "platform/win32/wide_names.h"

namespace platform {
namespace {

std::error_code systemError(DWORD code) {
    return {static_cast<int>(code), std::system_category()};
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (handle_ != INVALID_HANDLE_VALUE) {
            CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return handle_; }

private:
    HANDLE handle_;
};

std::uint64_t fileNumber(DWORD high, DWORD low) {
    return (static_cast<std::uint64_t>(high) << 32) | low;
}

// One fetch of the folder's entries holds this many bytes: a few hundred entries a call.
constexpr DWORD kFetchBytes = 64 * 1024;

}  // namespace

// The folder is opened once and read by handle (FileIdBothDirectoryInfo), which gives each entry's
// file id with its name and attributes: the identities come from the same reading. Entries marked
// hidden are left out, as the system's own lists do; entries marked system are kept. "." and ".."
// are never listed. A reparse point is what it points at: a link to a folder has the folder
// attribute.
FolderEntries readFolderEntries(const std::string& folderPath, bool wantFiles, bool wantFolders,
                                std::error_code& error) {
    error.clear();
    FolderEntries entries;
    const std::optional<std::wstring> folder = win32::extendedPath(folderPath);
    if (!folder || folder->empty()) {
        error = systemError(ERROR_INVALID_NAME);
        return entries;
    }
    const Handle handle(CreateFileW(folder->c_str(), FILE_LIST_DIRECTORY,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (handle.get() == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        // The folder itself is what is missing: its path is not found.
        error = systemError(code == ERROR_FILE_NOT_FOUND ? ERROR_PATH_NOT_FOUND : code);
        return entries;
    }
    BY_HANDLE_FILE_INFORMATION own{};
    if (!GetFileInformationByHandle(handle.get(), &own)) {
        error = systemError(GetLastError());
        return entries;
    }
    if ((own.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        error = systemError(ERROR_DIRECTORY);
        return entries;
    }
    const std::uint64_t volume = own.dwVolumeSerialNumber;
    entries.folder = {volume, fileNumber(own.nFileIndexHigh, own.nFileIndexLow)};

    // 8-byte aligned, as the records are.
    std::vector<std::uint64_t> buffer(kFetchBytes / sizeof(std::uint64_t));
    for (bool first = true;; first = false) {
        if (!GetFileInformationByHandleEx(handle.get(), FileIdBothDirectoryInfo, buffer.data(),
                                          kFetchBytes)) {
            const DWORD code = GetLastError();
            // An empty drive root has no "." entry, so its first fetch finds nothing at all.
            if (code == ERROR_NO_MORE_FILES || (first && code == ERROR_FILE_NOT_FOUND)) {
                break;
            }
            error = systemError(code);
            return {};
        }
        const auto* bytes = reinterpret_cast<const unsigned char*>(buffer.data());
        for (std::size_t offset = 0;;) {
            const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(bytes + offset);
            const std::wstring_view name(entry->FileName, entry->FileNameLength / sizeof(wchar_t));
            const DWORD attributes = entry->FileAttributes;
            if (name != L"." && name != L".." && (attributes & FILE_ATTRIBUTE_HIDDEN) == 0) {
                if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                    if (wantFolders) {
                        entries.subfolders.push_back(win32::toWtf8(name));
                    }
                } else if (wantFiles) {
                    entries.files.push_back(win32::toWtf8(name));
                    entries.fileIdentities.push_back(
                        {volume, static_cast<std::uint64_t>(entry->FileId.QuadPart)});
                }
            }
            if (entry->NextEntryOffset == 0) {
                break;
            }
            offset += entry->NextEntryOffset;
        }
    }
    return entries;
}

}  // namespace platform
