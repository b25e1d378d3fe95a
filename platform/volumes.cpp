#include "platform/volumes.h"

#include <algorithm>

#include "platform/volumes_backend.h"

// The parts of the volumes that are the same on every system: the drive a path lies on, and the
// session's memory of each drive's current folder. Enumerating and probing the drives, path rules
// and drive texts are in the backend.
namespace platform {
namespace {

class SystemVolumeSource final : public VolumeSource {
public:
    std::vector<Drive> drives() override { return enumerateDrives(); }
    void describe(Drive& drive) override { describeDrive(drive); }
    bool describeAsksTheDrive() const override { return describingAsksTheDrive(); }
    int probe(const Drive& drive) override {
        return driveErrorCode(openFolderErrno(drive.mountPoint));
    }
};

}  // namespace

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
    described_.assign(drives_.size(), false);
}

void Volumes::describe(std::size_t driveIndex) {
    if (driveIndex >= drives_.size() || described_[driveIndex]) {
        return;
    }
    if (!source_->describeAsksTheDrive()) {
        described_[driveIndex] = true;
        source_->describe(drives_[driveIndex]);
        return;
    }
    const Drive& drive = drives_[driveIndex];
    std::optional<Drive> answer;
    auto pending = unansweredDescriptions_.find(drive.mountPoint);
    if (pending == unansweredDescriptions_.end()) {
        // The thread holds the source and a copy of the drive: neither may go away under it.
        pending = unansweredDescriptions_
                      .emplace(drive.mountPoint,
                               DetachedQuestion<Drive>([source = source_, asked = drive]() mutable {
                                   source->describe(asked);
                                   return asked;
                               }))
                      .first;
        answer = pending->second.waitFor(kDescribeLimit);
    } else {
        answer = pending->second.answer();
    }
    if (!answer) {
        return;
    }
    unansweredDescriptions_.erase(pending);
    drives_[driveIndex] = std::move(*answer);
    described_[driveIndex] = true;
}

std::optional<std::size_t> Volumes::driveIndexForPath(std::string_view path) const {
    return platform::driveIndexForPath(drives_, path);
}

int Volumes::probe(std::size_t driveIndex, const WhileWaiting& whileWaiting) const {
    if (driveIndex >= drives_.size()) {
        return kErrorDriveUnavailable;
    }
    const Drive& drive = drives_[driveIndex];
    auto pending = unansweredProbes_.find(drive.mountPoint);
    if (pending != unansweredProbes_.end() && pending->second.answer()) {
        // A late answer to an earlier question is old news: ask again.
        unansweredProbes_.erase(pending);
        pending = unansweredProbes_.end();
    }
    if (pending == unansweredProbes_.end()) {
        // The thread holds the source and a copy of the drive: neither may go away under it.
        pending =
            unansweredProbes_
                .emplace(drive.mountPoint, DetachedQuestion<int>([source = source_, drive = drive] {
                             return source->probe(drive);
                         }))
                .first;
    }
    const std::optional<int> answer = pending->second.waitFor(probeLimit_, whileWaiting);
    if (!answer) {
        // No answer in time: the drive does not answer, which is what an unavailable drive is.
        return kErrorDriveUnavailable;
    }
    unansweredProbes_.erase(pending);
    return *answer;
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
