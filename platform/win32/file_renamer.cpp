#include "platform/file_renamer.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/win32/wide_names.h"

namespace platform {
namespace {

std::error_code systemError(DWORD code) {
    return {static_cast<int>(code), std::system_category()};
}

// A name of an entry directly in the folder: no separator, no drive or stream colon, not "." or
// "..". Anything else would let a rename leave the folder that was opened.
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("\\/:") == std::string_view::npos;
}

}  // namespace

// The folder stays open for the renamer's lifetime without sharing delete access, so nobody can
// rename or remove it meanwhile: the names joined to its path always reach this folder.
// Every path is in the "\\?\" form, so that the system takes each name as it stands: without it
// "FOO." would reach the file "FOO", and "aux.txt" a device.
struct FolderRenamer::Impl {
    std::wstring folder;  // absolute, in the "\\?\" form, ends with a backslash
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::error_code openError;
    FileIdentity identity;

    ~Impl() {
        if (handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }

    std::optional<std::wstring> pathOf(std::string_view name) const {
        const std::optional<std::wstring> wideName = win32::fromWtf8(name);
        if (!wideName) {
            return std::nullopt;
        }
        return folder + *wideName;
    }
};

FolderRenamer::FolderRenamer(const std::string& folderPath) : impl_(std::make_unique<Impl>()) {
    const std::optional<std::wstring> folder = win32::extendedPath(folderPath);
    if (!folder || folder->empty()) {
        impl_->openError = systemError(ERROR_INVALID_NAME);
        return;
    }
    impl_->handle =
        CreateFileW(folder->c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (impl_->handle == INVALID_HANDLE_VALUE) {
        impl_->openError = systemError(GetLastError());
        return;
    }
    BY_HANDLE_FILE_INFORMATION own{};
    if (!GetFileInformationByHandle(impl_->handle, &own) ||
        (own.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        impl_->openError = systemError(ERROR_DIRECTORY);
        return;
    }
    impl_->identity = {own.dwVolumeSerialNumber,
                       (static_cast<std::uint64_t>(own.nFileIndexHigh) << 32) | own.nFileIndexLow};
    impl_->folder = *folder;
    if (impl_->folder.back() != L'\\') {
        impl_->folder += L'\\';
    }
}

FolderRenamer::~FolderRenamer() = default;

std::error_code FolderRenamer::openError() const noexcept {
    return impl_->openError;
}

FileIdentity FolderRenamer::folderIdentity() const noexcept {
    return impl_->openError ? FileIdentity{} : impl_->identity;
}

std::optional<FileIdentity> FolderRenamer::identityOf(const std::string& name,
                                                      std::error_code& error) const noexcept {
    error.clear();
    if (impl_->openError) {
        error = impl_->openError;
        return std::nullopt;
    }
    try {
        const std::optional<std::wstring> path =
            isPlainName(name) ? impl_->pathOf(name) : std::nullopt;
        if (!path) {
            error = systemError(ERROR_INVALID_NAME);
            return std::nullopt;
        }
        // The entry itself, a link included, opened only to ask who it is.
        const HANDLE file = CreateFileW(
            path->c_str(), FILE_READ_ATTRIBUTES,
            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
            FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD code = GetLastError();
            if (code != ERROR_FILE_NOT_FOUND) {
                error = systemError(code);
            }
            return std::nullopt;
        }
        BY_HANDLE_FILE_INFORMATION own{};
        const bool known = GetFileInformationByHandle(file, &own);
        const DWORD code = GetLastError();
        CloseHandle(file);
        if (!known) {
            error = systemError(code);
            return std::nullopt;
        }
        return FileIdentity{
            own.dwVolumeSerialNumber,
            (static_cast<std::uint64_t>(own.nFileIndexHigh) << 32) | own.nFileIndexLow};
    } catch (...) {
        error = systemError(ERROR_NOT_ENOUGH_MEMORY);
        return std::nullopt;
    }
}

std::error_code FolderRenamer::renameNoReplace(const std::string& from,
                                               const std::string& to) const noexcept {
    if (impl_->openError) {
        return impl_->openError;
    }
    try {
        if (!isPlainName(from) || !isPlainName(to)) {
            return systemError(ERROR_INVALID_NAME);
        }
        const std::optional<std::wstring> source = impl_->pathOf(from);
        const std::optional<std::wstring> target = impl_->pathOf(to);
        if (!source || !target) {
            return systemError(ERROR_NO_UNICODE_TRANSLATION);
        }
        // Without MOVEFILE_REPLACE_EXISTING the call refuses an existing target
        // (ERROR_ALREADY_EXISTS); without MOVEFILE_COPY_ALLOWED it never copies. A target that
        // differs from the source only in letter case names the same file, which the system
        // renames in place.
        if (!MoveFileExW(source->c_str(), target->c_str(), 0)) {
            return systemError(GetLastError());
        }
        return {};
    } catch (...) {
        return systemError(ERROR_NOT_ENOUGH_MEMORY);
    }
}

std::vector<std::string> FolderRenamer::listNames(std::error_code& error) const {
    error.clear();
    if (impl_->openError) {
        error = impl_->openError;
        return {};
    }
    try {
        // The folder is held open without delete sharing, so its path still leads to it.
        const std::wstring pattern = impl_->folder + L'*';
        WIN32_FIND_DATAW data{};
        const HANDLE find =
            FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                             nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (find == INVALID_HANDLE_VALUE) {
            error = systemError(GetLastError());
            return {};
        }
        std::vector<std::string> names;
        do {
            const std::wstring_view name(data.cFileName);
            if (name != L"." && name != L"..") {
                names.push_back(win32::toWtf8(name));
            }
        } while (FindNextFileW(find, &data));
        const DWORD code = GetLastError();
        FindClose(find);
        if (code != ERROR_NO_MORE_FILES) {
            error = systemError(code);
            names.clear();
        }
        return names;
    } catch (...) {
        error = systemError(ERROR_NOT_ENOUGH_MEMORY);
        return {};
    }
}

}  // namespace platform
