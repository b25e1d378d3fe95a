#pragma once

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

// The drives of a mount table: the browsable mounts (the last mount on a mount point wins, as it
// is the one visible there) plus one drive per share folder under the GVfs mount, sorted by mount
// point bytes. Mount points that exist and are not folders (files bind-mounted by containers) are
// left out; a mount point that cannot be examined at all (a dead server) stays listed.
std::vector<Drive> drivesFromMounts(const std::vector<MountEntry>& mounts,
                                    FolderNameLister listShares = &listShareFolders);

// The drives of a mount table's text.
std::vector<Drive> drivesFromMountInfo(std::string_view mountInfoText);

}  // namespace platform::posix
