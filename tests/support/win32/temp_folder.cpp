// The temporary folder of the tests on Windows: under the user's temporary folder (GetTempPathW),
// names given as WTF-8 like every name of the program, paths joined with a backslash.
#include <windows.h>

#include <algorithm>
#include <random>
#include <stdexcept>
#include <system_error>

#include "platform/win32/wide_names.h"
#include "support/temp_folder.h"

namespace testsupport {
namespace {

using platform::win32::toWtf8;

// In the "\\?\" form, so that the tests can make and remove names that the system would
// otherwise change (a trailing dot or space, a device name such as "CON").
std::wstring wide(const std::string& path) {
    const std::optional<std::wstring> converted = platform::win32::extendedPath(path);
    // An empty result means the path has no Windows form, which is reported as
    // ERROR_NO_UNICODE_TRANSLATION.
    if (!converted) {
        throw std::system_error(ERROR_NO_UNICODE_TRANSLATION, std::system_category(),
                                "not a Windows name: " + path);
    }
    return *converted;
}

// Must be called straight after the failing call, before anything else can change GetLastError.
[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

std::string defaultParent() {
    wchar_t buffer[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // GetTempPathW returns the length without the terminator, or the size it needs when the buffer
    // is too small, so a value above MAX_PATH means the path did not fit.
    if (length == 0 || length > MAX_PATH) {
        fail("GetTempPathW");
    }
    std::string parent = toWtf8(std::wstring_view(buffer, length));
    while (parent.size() > 3 && parent.back() == '\\') {
        parent.pop_back();
    }
    return parent;
}

std::string makeUniqueFolder(const std::string& parent) {
    std::random_device seed;
    std::mt19937 random(seed());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    // Up to 100 random names are tried; only a name that already exists leads to another try, and
    // any other error throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = "filecase-test-";
        for (int i = 0; i < 8; ++i) {
            // sizeof counts the terminator, so subtracting 1 picks among the 36 letters and
            // digits.
            name += kLetters[random() % (sizeof(kLetters) - 1)];
        }
        const std::string path = parent + (parent.back() == '\\' ? "" : "\\") + name;
        if (CreateDirectoryW(wide(path).c_str(), nullptr)) {
            return path;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS) {
            fail("CreateDirectoryW in " + parent);
        }
    }
    throw std::runtime_error("no free temporary folder name in " + parent);
}

// Removes a folder and everything in it, read-only, hidden and system entries too.
void removeTree(const std::wstring& folder) {
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &data);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..") {
                continue;
            }
            const std::wstring path = folder + L"\\" + name;
            // Clearing the attributes first lets DeleteFileW and RemoveDirectoryW remove entries
            // that are read-only, hidden or system.
            SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            const bool isFolder = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
            const bool isLink = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
            // A folder that is a reparse point, such as a folder link, is removed as a link
            // without descending into it, so the contents of its target are left alone.
            if (isFolder && !isLink) {
                removeTree(path);
            } else if (isFolder) {
                RemoveDirectoryW(path.c_str());
            } else {
                DeleteFileW(path.c_str());
            }
        } while (FindNextFileW(find, &data));
        FindClose(find);
    }
    // Results are not checked here, so whatever cannot be removed stays behind.
    SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    RemoveDirectoryW(folder.c_str());
}

// Closes a handle when it goes out of scope, so a throw after CreateFileW still closes the file;
// INVALID_HANDLE_VALUE is never passed to CloseHandle.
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

}  // namespace

TempFolder::TempFolder() : TempFolder(defaultParent()) {}

TempFolder::TempFolder(const std::string& parent) : path_(makeUniqueFolder(parent)) {}

TempFolder::~TempFolder() {
    try {
        removeTree(wide(path_));
    } catch (...) {
        // A folder that cannot be removed is left behind rather than ending the test program.
    }
}

std::string TempFolder::pathOf(const std::string& name) const {
    return path_ + "\\" + name;
}

void TempFolder::writeFile(const std::string& name) const {
    writeFile(name, name);
}

void TempFolder::writeFile(const std::string& name, const std::string& content) const {
    // CREATE_NEW fails on an existing name, as O_EXCL does on POSIX; share mode 0 keeps other
    // openers out while the file is being written.
    const Handle file(CreateFileW(wide(pathOf(name)).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        fail("create " + name);
    }
    DWORD written = 0;
    // The file is written with a single WriteFile call; a partial count is treated the same as a
    // failed call.
    if (!WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written,
                   nullptr) ||
        written != content.size()) {
        fail("write " + name);
    }
}

void TempFolder::makeFolder(const std::string& name) const {
    if (!CreateDirectoryW(wide(pathOf(name)).c_str(), nullptr)) {
        fail("CreateDirectoryW " + name);
    }
}

void TempFolder::makeSymlink(const std::string& name, const std::string& target) const {
    const std::optional<std::wstring> wideTarget = platform::win32::fromWtf8(target);
    if (!wideTarget) {
        throw std::runtime_error("not a Windows name: " + target);
    }
    // Windows has to be told at creation whether a link points at a folder; a target that is
    // missing, or whose attributes cannot be read, gets a file link.
    const DWORD attributes = GetFileAttributesW(wide(target).c_str());
    const DWORD flags =
        (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
            ? SYMBOLIC_LINK_FLAG_DIRECTORY
            : 0;
    if (!CreateSymbolicLinkW(wide(pathOf(name)).c_str(), wideTarget->c_str(), flags)) {
        fail("CreateSymbolicLinkW " + name);
    }
}

bool TempFolder::exists(const std::string& name) const {
    // Calls extendedPath directly rather than wide(), so a name with no Windows form reads as
    // absent instead of throwing.
    const std::optional<std::wstring> path = platform::win32::extendedPath(pathOf(name));
    return path && GetFileAttributesW(path->c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string TempFolder::readFile(const std::string& name) const {
    // Sharing read, write and delete access lets the file be read while other handles to it stay
    // open.
    const Handle file(CreateFileW(wide(pathOf(name)).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.get() == INVALID_HANDLE_VALUE) {
        throw std::runtime_error("cannot read " + name);
    }
    std::string content;
    char buffer[4096];
    DWORD read = 0;
    // ReadFile sets read to 0 at end of file; a failed call also ends the loop.
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) {
        content.append(buffer, read);
    }
    return content;
}

std::vector<std::string> TempFolder::entries() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW((wide(path_) + L"\\*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) {
        // ERROR_FILE_NOT_FOUND means nothing matched the pattern, which is returned as an empty
        // list.
        if (GetLastError() == ERROR_FILE_NOT_FOUND) {
            return names;
        }
        fail("FindFirstFileW " + path_);
    }
    do {
        const std::wstring_view name = data.cFileName;
        if (name != L"." && name != L"..") {
            names.push_back(toWtf8(name));
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    // Sorting compares the WTF-8 strings char by char, so the order does not depend on how the
    // file system enumerates entries.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
