#include "platform/file_renamer.h"

#include <windows.h>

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
struct FolderRenamer::Impl {
    std::wstring folder;  // absolute, ends with a backslash
    HANDLE handle = INVALID_HANDLE_VALUE;
    std::error_code openError;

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
    const std::optional<std::wstring> folder = win32::widePath(folderPath);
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
    const DWORD attributes = GetFileAttributesW(folder->c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        impl_->openError = systemError(ERROR_DIRECTORY);
        return;
    }
    impl_->folder = *folder;
    if (impl_->folder.back() != L'\\') {
        impl_->folder += L'\\';
    }
}

FolderRenamer::~FolderRenamer() = default;

std::error_code FolderRenamer::openError() const noexcept {
    return impl_->openError;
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
        const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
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
