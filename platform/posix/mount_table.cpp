#include "platform/posix/mount_table.h"

#include "platform/posix/volume_labels.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>

#include "platform/detached_question.h"

namespace platform::posix {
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

std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && line[pos] == ' ') {
            ++pos;
        }
        if (pos == line.size()) {
            break;
        }
        const std::size_t end = std::min(line.find(' ', pos), line.size());
        fields.push_back(line.substr(pos, end - pos));
        pos = end;
    }
    return fields;
}

bool isOctalDigit(char c) {
    return c >= '0' && c <= '7';
}

}  // namespace

std::string unescapeMountField(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && isOctalDigit(field[i + 1]) &&
            isOctalDigit(field[i + 2]) && isOctalDigit(field[i + 3])) {
            const int value =
                (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
            out.push_back(static_cast<char>(value & 0xFF));
            i += 3;
        } else {
            out.push_back(field[i]);
        }
    }
    return out;
}

std::vector<MountEntry> parseMountInfo(std::string_view text) {
    // Each line: id parent major:minor root mount-point options [optional fields...] - type source
    // super-options
    std::vector<MountEntry> mounts;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        const std::vector<std::string_view> fields = splitFields(text.substr(pos, end - pos));
        pos = end + 1;
        const auto separator = std::find(fields.begin(), fields.end(), std::string_view("-"));
        if (fields.size() < 6 || separator == fields.end() ||
            std::distance(fields.begin(), separator) < 6 || fields.end() - separator < 3) {
            continue;
        }
        MountEntry entry{unescapeMountField(fields[4]), unescapeMountField(separator[1]),
                         unescapeMountField(separator[2]), unescapeMountField(fields[3])};
        if (!entry.mountPoint.empty() && entry.mountPoint.front() == '/') {
            mounts.push_back(std::move(entry));
        }
    }
    return mounts;
}

bool isGvfsMount(const MountEntry& mount) {
    return mount.fsType == "fuse.gvfsd-fuse" || mount.source == "gvfsd-fuse";
}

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

std::vector<std::string> listShareFoldersWithin(const std::string& folderPath,
                                                std::chrono::milliseconds limit) {
    // The listings that gave no answer in time, by folder, until they answer.
    static std::mutex mutex;
    static std::map<std::string, DetachedQuestion<std::vector<std::string>>> unanswered;
    const std::lock_guard lock(mutex);
    auto pending = unanswered.find(folderPath);
    if (pending != unanswered.end() && pending->second.answer()) {
        unanswered.erase(pending);
        pending = unanswered.end();
    }
    if (pending == unanswered.end()) {
        pending = unanswered
                      .emplace(folderPath, DetachedQuestion<std::vector<std::string>>([folderPath] {
                                   return listShareFolders(folderPath);
                               }))
                      .first;
    }
    std::optional<std::vector<std::string>> names = pending->second.waitFor(limit);
    if (!names) {
        return {};
    }
    unanswered.erase(pending);
    return std::move(*names);
}

std::vector<std::string> listShareFoldersBounded(const std::string& folderPath) {
    return listShareFoldersWithin(folderPath, std::chrono::seconds(1));
}

bool isServedLocally(const MountEntry& mount) {
    if (mount.fsType.starts_with("fuse")) {
        return false;  // fuse, fuseblk, fuse.sshfs, ...: a process serves it
    }
    return mount.source.starts_with("/dev/") || mount.fsType == "tmpfs" ||
           mount.fsType == "ramfs" || mount.fsType == "overlay";
}

std::vector<Drive> drivesFromMounts(const std::vector<MountEntry>& mounts,
                                    FolderNameLister listShares,
                                    const std::map<std::string, std::string>& deviceLabels) {
    // Whether a mount point may be examined: a bind of a part of a file system (only those can
    // be files), served locally, on a path that crosses only locally served mounts.
    const auto mayExamine = [&mounts](const MountEntry& mount) {
        if (mount.root == "/" || !isServedLocally(mount)) {
            return false;
        }
        return std::all_of(mounts.begin(), mounts.end(), [&mount](const MountEntry& other) {
            return other.mountPoint == mount.mountPoint ||
                   !pathIsOnMount(mount.mountPoint, other.mountPoint) || isServedLocally(other);
        });
    };
    std::map<std::string, bool> examine;        // mount point -> whether its mount may be examined
    std::map<std::string, Drive> byMountPoint;  // the last mount on a mount point wins
    for (const MountEntry& mount : mounts) {
        if (isGvfsMount(mount) && listShares != nullptr) {
            for (const std::string& share : listShares(mount.mountPoint)) {
                std::string sharePath = mount.mountPoint;
                if (sharePath.back() != '/') {
                    sharePath += '/';
                }
                sharePath += share;
                byMountPoint[sharePath] = Drive{sharePath, mount.fsType, gvfsShareAddress(share)};
            }
            continue;
        }
        if (!isBrowsableMount(mount)) {
            byMountPoint.erase(mount.mountPoint);
            continue;
        }
        byMountPoint[mount.mountPoint] =
            Drive{mount.mountPoint, mount.fsType, driveLabel(mount, deviceLabels)};
        examine[mount.mountPoint] = mayExamine(mount);
    }
    std::vector<Drive> drives;
    drives.reserve(byMountPoint.size());
    for (auto& [mountPoint, drive] : byMountPoint) {
        // Containers bind-mount single files (/etc/hosts, ...); those are no drives. Any other
        // mount point is left untouched, and one that cannot be used is found out when it is
        // chosen: it is an unavailable drive.
        struct stat info {};
        if (examine[mountPoint] && stat(mountPoint.c_str(), &info) == 0 && !S_ISDIR(info.st_mode)) {
            continue;
        }
        drives.push_back(std::move(drive));
    }
    return drives;
}

std::vector<Drive> drivesFromMountInfo(std::string_view mountInfoText) {
    return drivesFromMounts(parseMountInfo(mountInfoText), &listShareFoldersBounded,
                            labelsByDevice());
}

}  // namespace platform::posix
