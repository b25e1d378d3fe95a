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

#include "platform/volumes_backend.h"

namespace platform {
namespace {

// File system types that are never something a person browses.
constexpr std::string_view kPseudoTypes[] = {
    "proc",       "sysfs",     "cgroup",     "cgroup2",     "devpts",   "mqueue",
    "tracefs",    "debugfs",   "securityfs", "pstore",      "bpf",      "configfs",
    "fusectl",    "hugetlbfs", "autofs",     "binfmt_misc", "devtmpfs", "efivarfs",
    "rpc_pipefs", "nsfs",      "selinuxfs",  "nfsd",        "ramfs"};

// Trees that hold only the system's own mounts (the tmpfs under /run and /dev among them).
constexpr std::string_view kPseudoTrees[] = {"/proc", "/sys", "/dev", "/run", "/snap"};

// Trees inside a pseudo tree that hold removable media all the same.
constexpr std::string_view kMediaTrees[] = {"/run/media"};

template <std::size_t N>
bool contains(const std::string_view (&list)[N], std::string_view value) {
    return std::find(std::begin(list), std::end(list), value) != std::end(list);
}

}  // namespace

bool isBrowsableMount(const MountEntry& mount) {
    if (isGvfsMount(mount) || contains(kPseudoTypes, mount.fsType)) {
        return false;
    }
    if (mount.mountPoint == "/") {
        return true;
    }
    for (std::string_view media : kMediaTrees) {
        if (pathIsOnMount(mount.mountPoint, media)) {
            return true;
        }
    }
    for (std::string_view tree : kPseudoTrees) {
        if (pathIsOnMount(mount.mountPoint, tree)) {
            return false;
        }
    }
    return true;
}

std::vector<std::string> listShareFolders(const std::string& folderPath) {
    std::vector<std::string> names;
    DIR* dir = opendir(folderPath.c_str());
    if (dir == nullptr) {
        return names;
    }
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        // Only folders; a share's type is not examined further, as that would reach the network.
        if (name == "." || name == ".." ||
            (entry->d_type != DT_DIR && entry->d_type != DT_UNKNOWN)) {
            continue;
        }
        names.emplace_back(name);
    }
    closedir(dir);
    return names;
}

std::vector<Drive> drivesFromMounts(const std::vector<MountEntry>& mounts,
                                    FolderNameLister listShares) {
    std::map<std::string, Drive> byMountPoint;  // the last mount on a mount point wins
    for (const MountEntry& mount : mounts) {
        if (isGvfsMount(mount) && listShares != nullptr) {
            for (const std::string& share : listShares(mount.mountPoint)) {
                std::string sharePath = mount.mountPoint;
                if (sharePath.back() != '/') {
                    sharePath += '/';
                }
                sharePath += share;
                byMountPoint[sharePath] = Drive{sharePath, mount.fsType, {}};
            }
            continue;
        }
        if (!isBrowsableMount(mount)) {
            byMountPoint.erase(mount.mountPoint);
            continue;
        }
        byMountPoint[mount.mountPoint] = Drive{mount.mountPoint, mount.fsType, {}};
    }
    std::vector<Drive> drives;
    drives.reserve(byMountPoint.size());
    for (auto& [mountPoint, drive] : byMountPoint) {
        // Containers bind-mount single files (/etc/hosts, ...); those are no drives. A mount
        // point that cannot be examined stays: it is an unavailable drive.
        struct stat info {};
        if (stat(mountPoint.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            continue;
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<Drive> enumerateDrives() {
    std::ifstream file("/proc/self/mountinfo", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return drivesFromMounts(parseMountInfo(text.str()));
}

bool pathIsOnMount(std::string_view path, std::string_view mountPoint) {
    if (mountPoint.empty()) {
        return false;
    }
    while (mountPoint.size() > 1 && mountPoint.back() == '/') {
        mountPoint.remove_suffix(1);
    }
    if (mountPoint == "/") {
        return !path.empty() && path.front() == '/';
    }
    if (path.substr(0, mountPoint.size()) != mountPoint) {
        return false;
    }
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
    const int fd = open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    close(fd);
    return 0;
}

bool isMountPointForm(std::string_view mountPoint) {
    return !mountPoint.empty() && mountPoint.front() == '/';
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
        if (errno != ERANGE || buffer.size() > (1U << 20)) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
    buffer.resize(buffer.find('\0'));
    // A deleted current folder reads "/path (deleted)" on some systems and is not absolute on
    // others; neither can be listed.
    if (buffer.empty() || buffer.front() != '/') {
        return "/";
    }
    return buffer;
}

}  // namespace platform
