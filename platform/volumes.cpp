#include "platform/volumes.h"

#include <algorithm>
#include <iterator>

#include "platform/volumes_backend.h"

// The parts of the volumes that are the same on every system: reading a mount table as text, the
// drive a path lies on, and the session's memory of each drive's current folder. Enumerating and
// probing the drives, path rules and drive texts are in the backend.
namespace platform {
namespace {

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

class SystemVolumeSource final : public VolumeSource {
public:
    std::vector<Drive> drives() override { return enumerateDrives(); }
    int probe(const Drive& drive) override {
        return driveErrorCode(openFolderErrno(drive.mountPoint));
    }
};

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
        MountEntry entry{unescapeMountField(fields[3]), unescapeMountField(fields[4]),
                         unescapeMountField(separator[1]), unescapeMountField(separator[2])};
        if (isMountPointForm(entry.mountPoint)) {
            mounts.push_back(std::move(entry));
        }
    }
    return mounts;
}

bool isGvfsMount(const MountEntry& mount) {
    return mount.fsType == "fuse.gvfsd-fuse" || mount.source == "gvfsd-fuse";
}

std::optional<std::size_t> driveIndexForPath(const std::vector<Drive>& drives,
                                             std::string_view path) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        if (pathIsOnMount(path, drives[i].mountPoint) &&
            (!best || drives[i].mountPoint.size() > drives[*best].mountPoint.size())) {
            best = i;
        }
    }
    return best;
}

std::shared_ptr<VolumeSource> makeSystemVolumeSource() {
    return std::make_shared<SystemVolumeSource>();
}

Volumes::Volumes(std::shared_ptr<VolumeSource> source) : source_(std::move(source)) {
    reread();
}

void Volumes::reread() {
    drives_ = source_->drives();
}

std::optional<std::size_t> Volumes::driveIndexForPath(std::string_view path) const {
    return platform::driveIndexForPath(drives_, path);
}

int Volumes::probe(std::size_t driveIndex) const {
    if (driveIndex >= drives_.size()) {
        return kErrorDriveUnavailable;
    }
    return source_->probe(drives_[driveIndex]);
}

// The last folder visited on the drive in this session; before that, the backend's initial one.
std::string Volumes::currentFolder(std::size_t driveIndex) const {
    if (driveIndex >= drives_.size()) {
        return {};
    }
    const std::string& mountPoint = drives_[driveIndex].mountPoint;
    const auto found = currentFolders_.find(mountPoint);
    return found != currentFolders_.end() ? found->second : initialCurrentFolder(mountPoint);
}

void Volumes::rememberFolder(const std::string& folderPath) {
    if (const auto index = driveIndexForPath(folderPath)) {
        currentFolders_[drives_[*index].mountPoint] = folderPath;
    }
}

}  // namespace platform
