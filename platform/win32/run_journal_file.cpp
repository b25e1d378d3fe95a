/*
 * Keeps run journals as files in one folder. create writes the content under a ".journal.part"
 * name, flushes it, renames it to ".journal" and keeps its handle until the destructor. claimAll
 * clears unfinished part files, then opens every journal that no live run holds and returns each
 * as an AbandonedJournal. An AbandonedJournal can be read, removed, or renamed aside with
 * ".damaged".
 */
#include "platform/run_journal_file.h"

#include <windows.h>

#include <algorithm>
#include <optional>
#include <string>

#include "platform/win32/wide_names.h"

// The journal is held by an open handle: a live run keeps its journal open for writing without
// sharing writing, and a claimant asks for writing too, so its claim fails with a sharing
// violation while the run lives, and so does a second claimant's while the first holds it. When a
// process ends, however it ends, the system closes its handle. Both share reading (anyone may look
// at a journal) and deletion (so that the holder can delete or rename it).
namespace platform {
namespace {

// While a journal is being written its name ends in ".journal.part", which does not end in
// ".journal", so an unfinished file is never claimed as a journal.
constexpr std::wstring_view kJournalSuffix = L".journal";
constexpr std::wstring_view kPartSuffix = L".journal.part";

std::error_code systemError(DWORD code) {
    return {static_cast<int>(code), std::system_category()};
}

std::error_code lastError() {
    return systemError(GetLastError());
}

bool endsWith(std::wstring_view text, std::wstring_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The first call gives the size including the terminator, or 0 when the variable is unset. The
// second gives the length without the terminator; 0, or a length that no longer fits because the
// value grew in between, yields nothing.
std::optional<std::wstring> environmentVariable(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) {
        return std::nullopt;
    }
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
    if (length == 0 || length >= size) {
        return std::nullopt;
    }
    value.resize(length);
    return value;
}

// Creates the folder and every missing parent. A part that cannot be made (a drive, the "\\?\"
// prefix, a folder that exists) is passed over; the folder itself must exist in the end.
std::error_code makeFolders(const std::wstring& folder) {
    DWORD lastFailure = ERROR_PATH_NOT_FOUND;
    // Each prefix ending before a backslash is tried, then the whole path: for "\\?\C:\a\b" that
    // is "\", "\\?", "\\?\C:", "\\?\C:\a" and "\\?\C:\a\b". Failures on the early prefixes are
    // reported only if the folder is missing at the end.
    for (std::size_t separator = folder.find(L'\\', 1);;
         separator = folder.find(L'\\', separator + 1)) {
        const std::wstring part = folder.substr(0, separator);
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            lastFailure = GetLastError();
        }
        if (separator == std::wstring::npos) {
            break;
        }
    }
    // Success is judged by the folder itself; a file that holds the name gives ERROR_DIRECTORY.
    const DWORD attributes = GetFileAttributesW(folder.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        return systemError(lastFailure);
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? std::error_code{}
                                                        : systemError(ERROR_DIRECTORY);
}

// A path as the user reads it: without the "\\?\" form that the calls are given.
std::string shownPath(std::wstring_view path) {
    // "\\?\UNC\srv\share" is shown as "\\srv\share", and "\\?\C:\x" as "C:\x".
    if (path.rfind(L"\\\\?\\UNC\\", 0) == 0) {
        return win32::toWtf8(L"\\\\" + std::wstring(path.substr(8)));
    }
    if (path.rfind(L"\\\\?\\", 0) == 0) {
        path.remove_prefix(4);
    }
    return win32::toWtf8(path);
}

// The stem is the system time in 100-nanosecond ticks, padded to 20 digits, then the process id:
// ticks 42 and process 7 give "run-00000000000000000042-7". The padding makes name order the same
// as time order for claimAll's sort.
std::wstring uniqueStem() {
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const unsigned long long ticks =
        (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    wchar_t stem[80];
    swprintf(stem, 80, L"run-%020llu-%lu", ticks,
             static_cast<unsigned long>(GetCurrentProcessId()));
    return stem;
}

}  // namespace

std::string defaultJournalFolder(std::error_code& error) {
    error.clear();
    std::optional<std::wstring> base = environmentVariable(L"LOCALAPPDATA");
    if (!base || base->empty()) {
        if (const std::optional<std::wstring> profile = environmentVariable(L"USERPROFILE")) {
            base = *profile + L"\\AppData\\Local";
        }
    }
    if (!base || base->empty()) {
        error = systemError(ERROR_PATH_NOT_FOUND);
        return {};
    }
    // A root such as "C:\" (3 characters) keeps its backslash; longer folders lose theirs before
    // the subfolder is added.
    while (base->size() > 3 && base->back() == L'\\') {
        base->pop_back();
    }
    return win32::toWtf8(*base + L"\\orvanta-filecase");
}

struct HeldJournal::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
};

HeldJournal::HeldJournal(std::string path, std::unique_ptr<Handle> handle)
    : path_(std::move(path)), handle_(std::move(handle)) {}

HeldJournal::~HeldJournal() {
    // Deleted while still held, so no other instance can claim it in between.
    if (const std::optional<std::wstring> wide = win32::extendedPath(path_); wide && !kept_) {
        DeleteFileW(wide->c_str());
    }
    // The handle is closed whether or not a delete was asked. With kept_ set, the ".journal" file
    // stays for a later claimAll.
    CloseHandle(handle_->file);
}

std::unique_ptr<HeldJournal> HeldJournal::create(const std::string& folder,
                                                 std::string_view content, std::error_code& error) {
    error.clear();
    const std::optional<std::wstring> wideFolder = win32::extendedPath(folder);
    if (!wideFolder || wideFolder->empty()) {
        error = systemError(ERROR_INVALID_NAME);
        return nullptr;
    }
    std::wstring base = *wideFolder;
    while (!base.empty() && base.back() == L'\\') {
        base.pop_back();
    }
    if ((error = makeFolders(base))) {
        return nullptr;
    }
    const std::wstring stem = base + L'\\' + uniqueStem();
    const std::wstring partPath = stem + std::wstring(kPartSuffix);
    const std::wstring finalPath = stem + std::wstring(kJournalSuffix);
    // CREATE_NEW refuses an existing name, so a repeated stem fails here instead of overwriting
    // another part file.
    const HANDLE file =
        CreateFileW(partPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = lastError();
        return nullptr;
    }
    std::string_view rest = content;
    bool written = true;
    while (written && !rest.empty()) {
        // Writing at most 1 MiB per call keeps the count within a DWORD: 3 MiB of content takes
        // three calls. A short write ends the loop as a failure.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(rest.size(), 1u << 20));
        DWORD done = 0;
        written = WriteFile(file, rest.data(), chunk, &done, nullptr) && done == chunk;
        rest.remove_prefix(done);
    }
    // The ".journal" name is given only after all the content is written and flushed. On any
    // failure the part file is deleted and the handle closed.
    if (!written || !FlushFileBuffers(file) ||
        !MoveFileExW(partPath.c_str(), finalPath.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = lastError();
        DeleteFileW(partPath.c_str());
        CloseHandle(file);
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->file = file;
    // The path is stored in its shown form; each later system call turns it back with
    // extendedPath.
    return std::unique_ptr<HeldJournal>(new HeldJournal(shownPath(finalPath), std::move(handle)));
}

struct AbandonedJournal::Handle {
    HANDLE file = INVALID_HANDLE_VALUE;
};

AbandonedJournal::AbandonedJournal(std::string path, std::unique_ptr<Handle> handle)
    : path_(std::move(path)), handle_(std::move(handle)) {}

// Only ends the claim; the file stays unless remove deleted it.
AbandonedJournal::~AbandonedJournal() {
    if (handle_->file != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_->file);
    }
}

std::vector<std::unique_ptr<AbandonedJournal>> AbandonedJournal::claimAll(const std::string& folder,
                                                                          std::error_code& error) {
    error.clear();
    std::vector<std::unique_ptr<AbandonedJournal>> claimed;
    const std::optional<std::wstring> wideFolder = win32::extendedPath(folder);
    if (!wideFolder || wideFolder->empty()) {
        error = systemError(ERROR_INVALID_NAME);
        return claimed;
    }
    std::wstring base = *wideFolder;
    while (!base.empty() && base.back() == L'\\') {
        base.pop_back();
    }
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW((base + L"\\*").c_str(), &data);
    // A missing folder means there is nothing to claim, not an error.
    if (find == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND) {
            error = systemError(code);
        }
        return claimed;
    }
    std::vector<std::wstring> journals;
    do {
        const std::wstring name = data.cFileName;
        const std::wstring path = base + L'\\' + name;
        if (endsWith(name, kPartSuffix)) {
            // Never completed, so no rename was made after it; unless a live run is writing it,
            // which the claim's sharing tells.
            const HANDLE part = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            // The open succeeds only when no run holds the part file for writing; the file is
            // deleted before this handle lets it go.
            if (part != INVALID_HANDLE_VALUE) {
                DeleteFileW(path.c_str());
                CloseHandle(part);
            }
        } else if (endsWith(name, kJournalSuffix)) {
            journals.push_back(name);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // Names made by uniqueStem sort in time order, so the oldest journal comes first in the
    // result.
    std::sort(journals.begin(), journals.end());
    for (const std::wstring& name : journals) {
        const std::wstring path = base + L'\\' + name;
        const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            continue;  // a live run holds it, or it is gone
        }
        auto handle = std::make_unique<Handle>();
        handle->file = file;
        claimed.push_back(std::unique_ptr<AbandonedJournal>(
            new AbandonedJournal(shownPath(path), std::move(handle))));
    }
    return claimed;
}

std::string AbandonedJournal::read(std::error_code& error) const {
    error.clear();
    std::string content;
    LARGE_INTEGER start{};
    // Rewinds first, so read works more than once on one claim. A read error returns empty content
    // rather than part of it.
    if (!SetFilePointerEx(handle_->file, start, nullptr, FILE_BEGIN)) {
        error = lastError();
        return content;
    }
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(handle_->file, buffer, sizeof buffer, &got, nullptr)) {
            error = lastError();
            content.clear();
            break;
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, got);
    }
    return content;
}

std::error_code AbandonedJournal::remove() {
    const std::optional<std::wstring> wide = win32::extendedPath(path_);
    // Deletes by name while the claim's handle stays open. A path that cannot be converted reports
    // ERROR_INVALID_NAME.
    if (!wide || !DeleteFileW(wide->c_str())) {
        return wide ? lastError() : systemError(ERROR_INVALID_NAME);
    }
    return {};
}

std::error_code AbandonedJournal::setAside(std::string& newPath) {
    // A name ending in ".journal.damaged" no longer ends in ".journal", so later claimAll calls
    // pass it by; an existing file of that name is replaced. On success path_ follows the file; on
    // failure newPath comes back empty.
    newPath = path_ + ".damaged";
    const std::optional<std::wstring> from = win32::extendedPath(path_);
    const std::optional<std::wstring> to = win32::extendedPath(newPath);
    if (!from || !to) {
        newPath.clear();
        return systemError(ERROR_INVALID_NAME);
    }
    if (!MoveFileExW(from->c_str(), to->c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        newPath.clear();
        return lastError();
    }
    path_ = newPath;
    return {};
}

}  // namespace platform
