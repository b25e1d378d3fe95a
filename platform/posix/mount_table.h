#pragma once

#include <chrono>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/volumes.h"

// Linux names its volumes in the mount table, /proc/self/mountinfo: reading it and choosing the
// mounts that are drives. Only the POSIX backend and its tests use this.
namespace platform::posix {

// One line of /proc/self/mountinfo, with the octal escapes (\040 and the like) undone.
struct MountEntry {
    std::string mountPoint;  // where it is mounted
    std::string fsType;      // "ext4", "fuse.sshfs", "fuse.gvfsd-fuse", ...
    std::string source;      // "/dev/sda1", "server:/export", "gvfsd-fuse", ...
    std::string root = "/";  // the part of the source file system mounted: "/" for all of it
};

// Parses the text of /proc/self/mountinfo. Malformed lines and mount points that are not absolute
// paths are skipped. Pure: no file access.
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

// listShareFolders on a thread of its own, waited for at most `limit`: the GVfs mount is a FUSE
// file system whose server may have stopped answering. No answer in time gives no shares; while
// that listing is still stuck, a later call waits for it again rather than start another.
std::vector<std::string> listShareFoldersWithin(const std::string& folderPath,
                                                std::chrono::milliseconds limit);
// The same with a limit of one second: the lister the drive enumeration uses.
std::vector<std::string> listShareFoldersBounded(const std::string& folderPath);

// Whether a mount's file system is served by this machine's kernel from a local device or from
// memory (ext4 on /dev/sda1, tmpfs, overlay), so that examining it cannot wait for a server:
// neither FUSE nor a network file system. Pure.
bool isServedLocally(const MountEntry& mount);

// The drives of a mount table: the browsable mounts (the last mount on a mount point wins, as it
// is the one visible there) plus one drive per share folder under the GVfs mount, sorted by mount
// point bytes. The mount points are not touched, so a mount whose server has stopped answering
// cannot hold the enumeration up. The one exception are binds of a part of a locally served file
// system whose mount point lies only on locally served mounts: containers bind single files
// (/etc/hosts, ...) that way, and such a mount point is examined to leave a file out. Each drive
// is labelled as platform/posix/volume_labels.h says, from `deviceLabels` (device node -> volume
// label) and the mount table itself.
std::vector<Drive> drivesFromMounts(const std::vector<MountEntry>& mounts,
                                    FolderNameLister listShares = &listShareFoldersBounded,
                                    const std::map<std::string, std::string>& deviceLabels = {});

// The drives of a mount table's text, labelled with the volume labels udev publishes.
std::vector<Drive> drivesFromMountInfo(std::string_view mountInfoText);

}  // namespace platform::posix
