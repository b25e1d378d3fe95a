#include "platform/volumes.h"

#include <windows.h>

#include <algorithm>
#include <cwctype>
#include <system_error>

#include "platform/folder_listing.h"
#include "platform/text.h"
#include "platform/volumes_backend.h"
#include "platform/win32/wide_names.h"

namespace platform {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isDriveLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// "X:" at the start of a text: the drive letter, else 0.
char driveLetterOf(std::string_view text) {
    return (text.size() >= 2 && isDriveLetter(text[0]) && text[1] == ':') ? text[0] : '\0';
}

// Keeps the system's "insert a disk" and "drive not ready" boxes away while drives are examined:
// a missing medium is an answer, not a question for the user.
class QuietCriticalErrors {
public:
    QuietCriticalErrors() { SetThreadErrorMode(SEM_FAILCRITICALERRORS, &previous_); }
    ~QuietCriticalErrors() { SetThreadErrorMode(previous_, nullptr); }
    QuietCriticalErrors(const QuietCriticalErrors&) = delete;
    QuietCriticalErrors& operator=(const QuietCriticalErrors&) = delete;

private:
    DWORD previous_ = 0;
};

// mpr.dll is loaded when a network drive is first looked at, so that the program starts without
// it and a system without the network provider still lists its local drives.
using WNetGetConnectionWFn = DWORD(WINAPI*)(LPCWSTR, LPWSTR, LPDWORD);

WNetGetConnectionWFn wnetGetConnection() {
    static const WNetGetConnectionWFn function = []() -> WNetGetConnectionWFn {
        HMODULE mpr = LoadLibraryW(L"mpr.dll");
        if (mpr == nullptr) {
            return nullptr;
        }
        return reinterpret_cast<WNetGetConnectionWFn>(
            reinterpret_cast<void (*)()>(GetProcAddress(mpr, "WNetGetConnectionW")));
    }();
    return function;
}

// A folder path as the folder list shows it: a drive's root ends with its backslash ("C:\\"),
// any other folder without one, whatever form the system handed out.
std::string folderPathForm(std::string path) {
    while (path.size() > 3 && isSeparator(path.back())) {
        path.pop_back();
    }
    return path;
}

// The remote name of a mapped drive ("\\server\share"), or "" when it is not one.
std::string remoteNameOf(wchar_t letter) {
    const WNetGetConnectionWFn getConnection = wnetGetConnection();
    if (getConnection == nullptr) {
        return {};
    }
    const wchar_t local[] = {letter, L':', L'\0'};
    wchar_t remote[MAX_PATH * 2] = {};
    DWORD size = MAX_PATH * 2;
    if (getConnection(local, remote, &size) != NO_ERROR) {
        return {};
    }
    return win32::toWtf8(remote);
}

DriveKind driveKindOf(UINT type, wchar_t letter) {
    switch (type) {
        case DRIVE_FIXED:
            return DriveKind::Fixed;
        case DRIVE_REMOVABLE:
            return letter == L'A' || letter == L'B' ? DriveKind::Floppy : DriveKind::Removable;
        case DRIVE_REMOTE:
            return DriveKind::Network;
        case DRIVE_CDROM:
            return DriveKind::Disc;
        case DRIVE_RAMDISK:
            return DriveKind::RamDisk;
        case DRIVE_NO_ROOT_DIR:
            return DriveKind::NoRoot;
        default:
            return DriveKind::Unknown;
    }
}

}  // namespace

// The drives that exist now, in the order of their letters, "C:\" as the mount point; what
// only a drive can tell is left to describeDrive().
std::vector<Drive> enumerateDrives() {
    std::vector<Drive> drives;
    const DWORD needed = GetLogicalDriveStringsW(0, nullptr);
    if (needed == 0) {
        return drives;
    }
    std::wstring roots(needed, L'\0');
    const DWORD written = GetLogicalDriveStringsW(needed, roots.data());
    if (written == 0 || written > needed) {
        return drives;
    }
    roots.resize(written);
    std::size_t pos = 0;
    while (pos < roots.size() && roots[pos] != L'\0') {
        const std::size_t end = roots.find(L'\0', pos);
        Drive drive;
        drive.mountPoint = win32::toWtf8(roots.substr(pos, end - pos));
        drives.push_back(std::move(drive));
        pos = end == std::wstring::npos ? roots.size() : end + 1;
    }
    return drives;
}

bool describingAsksTheDrive() {
    return true;
}

// The volume's label and file system where the volume answers (a drive without a medium has
// neither); a mapped drive's connection.
void describeDrive(Drive& drive) {
    const std::optional<std::wstring> wide = win32::widePath(drive.mountPoint);
    if (!wide || wide->empty()) {
        return;
    }
    const std::wstring& root = *wide;
    const UINT type = GetDriveTypeW(root.c_str());
    const wchar_t letter = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(root[0])));
    drive.kind = driveKindOf(type, letter);
    // Floppy drives answer only after the medium has been spun up; the classic list shows them
    // without a label, and so does this one.
    if (drive.kind == DriveKind::Floppy) {
        return;
    }
    // A network drive is described by its connection alone: asking its volume for a label goes
    // to the server, and a server that is gone keeps the call busy for tens of seconds. Whether
    // it answers is found out when the drive is chosen, by a probe with a bounded wait.
    if (type == DRIVE_REMOTE) {
        drive.label = remoteNameOf(letter);
        return;
    }
    const QuietCriticalErrors quiet;
    wchar_t label[MAX_PATH + 1] = {};
    wchar_t fileSystem[MAX_PATH + 1] = {};
    if (GetVolumeInformationW(root.c_str(), label, MAX_PATH + 1, nullptr, nullptr, nullptr,
                              fileSystem, MAX_PATH + 1)) {
        drive.label = win32::toWtf8(label);
        drive.fsType = win32::toWtf8(fileSystem);
    }
}

// A drive root "C:\" holds every path that begins with "C:", in either letter case; any other
// mount point (a share "\\server\share") holds the paths below it at a component boundary.
bool pathIsOnMount(std::string_view path, std::string_view mountPoint) {
    while (!mountPoint.empty() && isSeparator(mountPoint.back())) {
        mountPoint.remove_suffix(1);
    }
    if (mountPoint.empty() || path.size() < mountPoint.size() ||
        !equalIgnoringAsciiCase(path.substr(0, mountPoint.size()), mountPoint)) {
        return false;
    }
    return path.size() == mountPoint.size() || isSeparator(path[mountPoint.size()]);
}

// Here the codes are the system's own (GetLastError), as openFolderErrno returns them.
int driveErrorCode(int errorValue) {
    switch (errorValue) {
        case 0:
            return kErrorNone;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_ACCESS_DENIED:
        case ERROR_INVALID_DRIVE:
        case ERROR_NOT_READY:
        case ERROR_BAD_UNIT:
        case ERROR_SECTOR_NOT_FOUND:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_WRONG_DISK:
        case ERROR_NOT_DOS_DISK:
        case ERROR_BAD_NETPATH:
        case ERROR_NETWORK_BUSY:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_NETNAME_DELETED:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_BAD_NET_NAME:
        case ERROR_NO_MEDIA_IN_DRIVE:
        case ERROR_UNRECOGNIZED_VOLUME:
        case ERROR_UNRECOGNIZED_MEDIA:
        case ERROR_IO_DEVICE:
        case ERROR_DEVICE_NOT_CONNECTED:
        case ERROR_NOT_CONNECTED:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_HOST_UNREACHABLE:
        case ERROR_CONNECTION_REFUSED:
        case ERROR_CONNECTION_ABORTED:
        case ERROR_SEM_TIMEOUT:
        case ERROR_INVALID_NAME:
            return kErrorDriveUnavailable;
        case ERROR_DIRECTORY:
        case ERROR_FILENAME_EXCED_RANGE:
            return kErrorPathNotFound;
        default:
            return kErrorPathAccess;
    }
}

int folderErrorCode(int errorValue) {
    switch (errorValue) {
        case 0:
            return kErrorNone;
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_DIRECTORY:
        case ERROR_INVALID_NAME:
        case ERROR_FILENAME_EXCED_RANGE:
        case ERROR_BAD_PATHNAME:
            return kErrorPathNotFound;
        default:
            return kErrorPathAccess;
    }
}

// Opens the folder for listing, as the folder list does, and reports the system's error code.
int openFolderErrno(const std::string& folderPath) {
    const std::optional<std::wstring> folder = win32::widePath(folderPath);
    if (!folder || folder->empty()) {
        return ERROR_INVALID_NAME;
    }
    const QuietCriticalErrors quiet;
    const HANDLE handle = CreateFileW(folder->c_str(), FILE_LIST_DIRECTORY,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return static_cast<int>(GetLastError());
    }
    BY_HANDLE_FILE_INFORMATION info{};
    const bool isFolder = GetFileInformationByHandle(handle, &info) &&
                          (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    CloseHandle(handle);
    return isFolder ? 0 : ERROR_DIRECTORY;
}

// Until a folder on it is visited, a drive's current folder is the process's own current folder of
// that drive: Windows keeps one per drive letter, and the full path of the bare "X:" is that
// folder ("X:\" when none was ever set).
std::string initialCurrentFolder(const std::string& mountPoint) {
    const char letter = driveLetterOf(mountPoint);
    if (letter == '\0') {
        return mountPoint;
    }
    const wchar_t bare[] = {static_cast<wchar_t>(letter), L':', L'\0'};
    wchar_t buffer[MAX_PATH] = {};
    DWORD length = GetFullPathNameW(bare, MAX_PATH, buffer, nullptr);
    if (length > 0 && length < MAX_PATH) {
        return folderPathForm(win32::toWtf8(std::wstring_view(buffer, length)));
    }
    if (length >= MAX_PATH) {
        std::wstring longer(length, L'\0');
        const DWORD written = GetFullPathNameW(bare, length, longer.data(), nullptr);
        if (written > 0 && written < length) {
            longer.resize(written);
            return folderPathForm(win32::toWtf8(longer));
        }
    }
    return mountPoint;
}

// The classic drive list: the letter in lower case and a colon, then the volume label (for a
// mapped network drive without one, its remote name) in brackets: "c: [SYSTEM]".
std::string Volumes::driveText(const Drive& drive) {
    const char letter = driveLetterOf(drive.mountPoint);
    std::string text;
    if (letter != '\0') {
        text = {asciiLower(letter), ':'};
    } else {
        text = drive.mountPoint;
    }
    if (!drive.label.empty()) {
        text += " [" + drive.label + "]";
    }
    return text;
}

// Exactly a drive text, a bare mount point, or any text that begins with a drive's letter and a
// colon ("C:", "c: [OLD LABEL]"), the letter in either case.
std::optional<std::size_t> Volumes::driveIndexForText(std::string_view text) const {
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (driveText(drives_[i]) == text || drives_[i].mountPoint == text) {
            return i;
        }
    }
    const char letter = driveLetterOf(text);
    if (letter == '\0') {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (asciiLower(driveLetterOf(drives_[i].mountPoint)) == asciiLower(letter)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string processCurrentFolder() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    if (needed > 0) {
        std::wstring buffer(needed, L'\0');
        const DWORD written = GetCurrentDirectoryW(needed, buffer.data());
        if (written > 0 && written < needed) {
            buffer.resize(written);
            return folderPathForm(win32::toWtf8(buffer));
        }
    }
    return "C:\\";
}

}  // namespace platform
