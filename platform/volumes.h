#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Error codes of the drive and folder lists, as the program's handlers test them.
inline constexpr int kErrorNone = 0;
// The drive cannot be used: its mount point is gone, its server died (ENOTCONN), it gives EIO,
// EACCES, ESTALE, EHOSTDOWN, ... or the drive text names no drive at all.
inline constexpr int kErrorDriveUnavailable = 68;
// The folder does not exist or is not a folder.
inline constexpr int kErrorPathNotFound = 76;
// Any other failure to open a folder.
inline constexpr int kErrorPathAccess = 75;

// One line of /proc/self/mountinfo, with the octal escapes (\040 and the like) undone.
struct MountEntry {
    std::string root;        // the part of the source file system that is mounted
    std::string mountPoint;  // where it is mounted
    std::string fsType;      // "ext4", "fuse.sshfs", "fuse.gvfsd-fuse", ...
    std::string source;      // "/dev/sda1", "server:/export", "gvfsd-fuse", ...
};

// A volume a person browses: the program's "drive".
struct Drive {
    std::string mountPoint;  // raw bytes; also the beginning of the drive text
    std::string fsType;
    std::string label;  // may be empty; shown after the mount point
};

// Parses the text of /proc/self/mountinfo. Malformed lines are skipped. Pure: no file access.
std::vector<MountEntry> parseMountInfo(std::string_view mountInfoText);

// Undoes the octal escapes of mountinfo fields ("\040" is a space, "\134" a backslash, ...).
std::string unescapeMountField(std::string_view field);

// Whether a mount is a volume to list as a drive: "/", separately mounted folders such as /home,
// removable media under /media, /run/media and /mnt, network and FUSE mounts. Pseudo file systems
// (proc, sysfs, cgroup, devpts, tmpfs under /run, /dev, /sys, ...) are not. The one gvfsd-fuse
// mount is not a drive itself (see drivesFromMounts). Pure.
bool isBrowsableMount(const MountEntry& mount);

// Whether the mount is the GVfs FUSE mount, whose every top-level folder is one share.
bool isGvfsMount(const MountEntry& mount);

// Lists the names of the folders directly inside a folder; used for the GVfs shares.
using FolderNameLister = std::vector<std::string> (*)(const std::string& folderPath);
std::vector<std::string> listShareFolders(const std::string& folderPath);

// The drives of a mount table: the browsable mounts (the last mount on a mount point wins, as it
// is the one visible there) plus one drive per share folder under the GVfs mount, sorted by mount
// point bytes. Mount points that exist and are not folders (files bind-mounted by containers) are
// left out; a mount point that cannot be examined at all (a dead server) stays listed.
std::vector<Drive> drivesFromMounts(const std::vector<MountEntry>& mounts,
                                    FolderNameLister listShares = &listShareFolders);

// The drives of this process's mount namespace, from /proc/self/mountinfo.
std::vector<Drive> enumerateDrives();

// Whether `path` lies on the volume mounted at `mountPoint`: equal to it or below it at a
// path-component boundary ("/media/usb" does not contain "/media/usb2").
bool pathIsOnMount(std::string_view path, std::string_view mountPoint);

// The index of the drive whose mount point is the longest one that `path` lies on, if any.
std::optional<std::size_t> driveIndexForPath(const std::vector<Drive>& drives,
                                             std::string_view path);

// The error code for a failure `errnoValue` to open a drive's mount point: 68 for the failures
// that mean the volume is not usable (ENOENT, ENOTCONN, EIO, EACCES, ESTALE, EHOSTDOWN, ENODEV,
// ENXIO, ETIMEDOUT, ...), other codes otherwise; 0 for 0.
int driveErrorCode(int errnoValue);

// The error code for a failure to open a folder that is not a mount point: 76 when it is not
// there or not a folder, 75 otherwise; 0 for 0.
int folderErrorCode(int errnoValue);

// Tries to open a folder; returns 0 or the errno of the failure.
int openFolderErrno(const std::string& folderPath);

// Where the drives come from and whether each can be opened. The system one reads
// /proc/self/mountinfo and opens mount points; tests substitute a fake list of drives.
class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    virtual std::vector<Drive> drives() = 0;
    // 0 when the mount point can be opened as a folder, otherwise an error code (68 for an
    // unavailable drive).
    virtual int probe(const Drive& drive) = 0;
};

std::shared_ptr<VolumeSource> makeSystemVolumeSource();

// The drives of the session, shared by the drive list and the folder list, and each drive's
// current folder: its mount point until a folder on it is visited, then the last one visited.
// The memory is kept by mount point, so it survives re-reading the drives.
class Volumes {
public:
    explicit Volumes(std::shared_ptr<VolumeSource> source = makeSystemVolumeSource());

    // Enumerates the drives again.
    void reread();
    const std::vector<Drive>& drives() const { return drives_; }

    // The drive whose mount point is the longest one `path` lies on.
    std::optional<std::size_t> driveIndexForPath(std::string_view path) const;
    // The drive that `driveText` names: exactly one of the texts driveText() gives, or a bare
    // mount point.
    std::optional<std::size_t> driveIndexForText(std::string_view driveText) const;

    // The text the drive list shows and returns for a drive: its mount point, then its label in
    // parentheses when it has one.
    static std::string driveText(const Drive& drive);

    int probe(std::size_t driveIndex) const;

    // The drive's current folder for this session.
    std::string currentFolder(std::size_t driveIndex) const;
    // Records `folderPath` as the current folder of the drive it lies on.
    void rememberFolder(const std::string& folderPath);

private:
    std::shared_ptr<VolumeSource> source_;
    std::vector<Drive> drives_;
    std::map<std::string, std::string> currentFolders_;  // mount point -> folder
};

// The process's current folder (getcwd); "/" when it cannot be read.
std::string processCurrentFolder();

}  // namespace platform
