/*
 * Linux backend of the drive list: the drives come from this process's mountinfo table, a probe
 * opens the mount point as a folder and maps the errno to a list error code, and the current
 * folder comes from getcwd. Description adds nothing here and needs no thread, so Volumes calls it
 * directly.
 */
#include "platform/volumes.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/posix/mount_table.h"
#include "platform/volumes_backend.h"

namespace platform {
namespace {}  // namespace

std::vector<Drive> enumerateDrives() {
    // A file that cannot be opened leaves the text empty.
    std::ifstream file("/proc/self/mountinfo", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return posix::drivesFromMountInfo(text.str());
}

// The mount table and the label links of /dev/disk already said all there is.
void describeDrive(Drive& /*drive*/) {}

bool describingAsksTheDrive() {
    return false;
}

bool pathIsOnMount(std::string_view path, std::string_view mountPoint) {
    if (mountPoint.empty()) {
        return false;
    }
    // Trailing slashes are trimmed but a lone "/" is kept, so "/media/usb/" compares as
    // "/media/usb".
    while (mountPoint.size() > 1 && mountPoint.back() == '/') {
        mountPoint.remove_suffix(1);
    }
    // The root holds every absolute path, and the boundary test below would need a second slash.
    if (mountPoint == "/") {
        return !path.empty() && path.front() == '/';
    }
    if (path.substr(0, mountPoint.size()) != mountPoint) {
        return false;
    }
    // The next byte must be a separator: "/media/usb2" fails against "/media/usb" because the byte
    // after the prefix is '2'.
    return path.size() == mountPoint.size() || path[mountPoint.size()] == '/';
}

int driveErrorCode(int errnoValue) {
    switch (errnoValue) {
        case 0:
            return kErrorNone;
        case ENOENT:
        case ENOTCONN:
        case EIO:
        case EACCES:
        case EPERM:
        case ESTALE:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
        case ENODEV:
        case ENXIO:
        case ETIMEDOUT:
        case ENOMEDIUM:
        case ECONNREFUSED:
        case ECONNRESET:
        case ECONNABORTED:
        case EREMOTEIO:
        case ENOLINK:
        case EKEYEXPIRED:
            // These errors mean the volume itself cannot be used, as opposed to a bad path on it.
            return kErrorDriveUnavailable;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kErrorPathNotFound;
        default:
            return kErrorPathAccess;
    }
}

int folderErrorCode(int errnoValue) {
    switch (errnoValue) {
        case 0:
            return kErrorNone;
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kErrorPathNotFound;
        default:
            return kErrorPathAccess;
    }
}

int openFolderErrno(const std::string& folderPath) {
    // O_DIRECTORY makes a plain file fail with ENOTDIR. The descriptor is closed at once, since
    // only the errno matters.
    const int fd = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    close(fd);
    return 0;
}

// Until a folder on it is visited, a drive's current folder is its mount point.
std::string initialCurrentFolder(const std::string& mountPoint) {
    return mountPoint;
}

std::string Volumes::driveText(const Drive& drive) {
    if (drive.label.empty()) {
        return drive.mountPoint;
    }
    return drive.mountPoint + " (" + drive.label + ")";
}

std::optional<std::size_t> Volumes::driveIndexForText(std::string_view text) const {
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (driveText(drives_[i]) == text) {
            return i;
        }
    }
    // Only reached when no full drive text matched, so a bare mount point is accepted too.
    for (std::size_t i = 0; i < drives_.size(); ++i) {
        if (drives_[i].mountPoint == text) {
            return i;
        }
    }
    return std::nullopt;
}

std::string processCurrentFolder() {
    std::string buffer(4096, '\0');
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        // The buffer doubles from 4096 on ERANGE. Once it has grown past 1 MiB (the last try uses
        // 2 MiB), "/" is given instead.
        if (errno != ERANGE || buffer.size() > (1U << 20)) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    // getcwd terminates the path inside the larger buffer, so the string is cut at the first NUL.
    buffer.resize(buffer.find('\0'));
    // A deleted current folder reads "/path (deleted)" on some systems and is not absolute on
    // others; neither can be listed.
    if (buffer.empty() || buffer.front() != '/') {
        return "/";
    }
    return buffer;
}

}  // namespace platform
