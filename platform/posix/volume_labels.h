#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/posix/mount_table.h"

// What a desktop user calls a volume: the label of its file system, as udev publishes it under
// /dev/disk/by-label, or for a network mount the address of its share. Nothing here opens or
// examines a mounted file system: the labels come from the device folder, the addresses from the
// mount table and the GVfs share names.
namespace platform::posix {

// Device node (its real path, "/dev/sdb1") -> volume label.
using DeviceLabels = std::map<std::string, std::string>;

// The labels of a by-label folder: each entry is a link named after a label (in udev's escaping)
// that points to the device node the label belongs to.
DeviceLabels labelsByDevice(const std::string& byLabelFolder = "/dev/disk/by-label");

// Undoes udev's escaping of a name: "\x20" is a space, "\x2f" a slash, ...
std::string unescapeUdevName(std::string_view name);

// The address of a network mount as the user typed or knows it ("smb://nas/photos",
// "nfs://nas/export", "sftp://bob@example.org/home"), or "" for a local file system.
std::string networkAddress(const MountEntry& mount);

// The address of a GVfs share folder, named as GVfs names them ("sftp:host=example.org,user=bob",
// "smb-share:server=nas,share=photos"), or "" for a name that is not one.
std::string gvfsShareAddress(std::string_view folderName);

// The label the drive list shows for a mount: its network address, or else the label of its
// device; "" when it has neither.
std::string driveLabel(const MountEntry& mount, const DeviceLabels& labels);

}  // namespace platform::posix
