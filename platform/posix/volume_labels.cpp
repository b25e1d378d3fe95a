#include "platform/posix/volume_labels.h"

#include <dirent.h>

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/text.h"

namespace platform::posix {
namespace {

// The real path of a device node; the path itself when it cannot be resolved.
std::string devicePath(const std::string& path) {
    char resolved[PATH_MAX];
    // A link that is dangling or cannot be read comes back unchanged, which labelsByDevice treats
    // as unresolved.
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return path;
    }
    return resolved;
}

// "key=value,key=value" as GVfs writes the parts of a share name.
std::map<std::string, std::string, std::less<>> gvfsKeys(std::string_view text) {
    std::map<std::string, std::string, std::less<>> keys;
    // Each comma-separated part is split at its first '='; a part without '=' is dropped. Example:
    // "server=nas,share=docs" gives server to nas and share to docs.
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos) {
            keys.emplace(std::string(part.substr(0, equals)), std::string(part.substr(equals + 1)));
        }
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
    }
    return keys;
}

std::string valueOf(const std::map<std::string, std::string, std::less<>>& keys,
                    std::string_view key) {
    const auto found = keys.find(key);
    return found == keys.end() ? std::string() : found->second;
}

// "user@" when there is a user.
std::string userPart(const std::string& user) {
    return user.empty() ? std::string() : user + "@";
}

bool startsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

std::string unescapeUdevName(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A "\xHH" escape becomes the byte HH, e.g. "My\x20Disk" gives "My Disk"; the check i + 3
        // < size ensures both hex digits exist, and a malformed escape is copied as it stands.
        if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
            hexDigitValue(name[i + 2]) >= 0 && hexDigitValue(name[i + 3]) >= 0) {
            out.push_back(
                static_cast<char>(hexDigitValue(name[i + 2]) * 16 + hexDigitValue(name[i + 3])));
            i += 3;
        } else {
            out.push_back(name[i]);
        }
    }
    return out;
}

DeviceLabels labelsByDevice(const std::string& byLabelFolder) {
    DeviceLabels labels;
    DIR* dir = opendir(byLabelFolder.c_str());
    if (dir == nullptr) {
        return labels;  // no udev here, or no labelled volume
    }
    std::vector<std::string> names;
    while (const dirent* entry = readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    closedir(dir);
    for (const std::string& name : names) {
        const std::string link = byLabelFolder + "/" + name;
        const std::string device = devicePath(link);
        // devicePath gives back the link path itself when it cannot be resolved, so such names get
        // no entry.
        if (device != link) {
            labels.emplace(device, unescapeUdevName(name));
        }
    }
    return labels;
}

std::string networkAddress(const MountEntry& mount) {
    const std::string& type = mount.fsType;
    const std::string& source = mount.source;
    if (type == "cifs" || type == "smb3" || type == "smbfs") {
        // "//server/share"
        return startsWith(source, "//") ? "smb:" + source : std::string();
    }
    if (type == "nfs" || type == "nfs4") {
        // "server:/export"
        const std::size_t colon = source.find(':');
        if (colon == std::string::npos || colon == 0) {
            return {};
        }
        return "nfs://" + source.substr(0, colon) + source.substr(colon + 1);
    }
    if (type == "fuse.sshfs") {
        // "[user@]host:[path]"
        const std::size_t colon = source.find(':');
        if (colon == std::string::npos || colon == 0) {
            return {};
        }
        std::string path = source.substr(colon + 1);
        if (path.empty() || path.front() != '/') {
            path.insert(0, "/");
        }
        return "sftp://" + source.substr(0, colon) + path;
    }
    return {};
}

std::string gvfsShareAddress(std::string_view folderName) {
    const std::size_t colon = folderName.find(':');
    if (colon == std::string_view::npos) {
        return {};
    }
    const std::string_view scheme = folderName.substr(0, colon);
    const auto keys = gvfsKeys(folderName.substr(colon + 1));
    const std::string user = userPart(valueOf(keys, "user"));
    const std::string port = valueOf(keys, "port");
    const std::string portPart = port.empty() ? std::string() : ":" + port;
    if (scheme == "smb-share") {
        const std::string server = valueOf(keys, "server");
        const std::string share = valueOf(keys, "share");
        if (server.empty() || share.empty()) {
            return {};
        }
        return "smb://" + user + server + portPart + "/" + share;
    }
    const std::string host = valueOf(keys, "host");
    if (host.empty()) {
        return {};
    }
    if (scheme == "dav") {
        const bool secure = valueOf(keys, "ssl") == "true";
        // ssl=true selects davs; the prefix is appended exactly as given.
        return (secure ? "davs://" : "dav://") + user + host + portPart + valueOf(keys, "prefix");
    }
    if (scheme == "sftp" || scheme == "ftp" || scheme == "ftps" || scheme == "nfs" ||
        scheme == "afp-volume") {
        // afp-volume is shown as afp; a missing volume leaves a trailing "/".
        const std::string shown = scheme == "afp-volume" ? "afp" : std::string(scheme);
        const std::string volume = valueOf(keys, "volume");
        return shown + "://" + user + host + portPart + "/" + volume;
    }
    return {};
}

std::string driveLabel(const MountEntry& mount, const DeviceLabels& labels) {
    // A network address takes precedence over any device label.
    if (std::string address = networkAddress(mount); !address.empty()) {
        return address;
    }
    // Only device nodes are resolved: a source elsewhere could lie on a mounted file system.
    if (!startsWith(mount.source, "/dev/")) {
        return {};
    }
    // The source is resolved like the by-label links, so both sides of the lookup are real device
    // paths.
    const auto found = labels.find(devicePath(mount.source));
    return found == labels.end() ? std::string() : found->second;
}

}  // namespace platform::posix
