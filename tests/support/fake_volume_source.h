#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/volumes.h"

namespace testsupport {

// Drives of the test's choosing: each has a mount point (often a real temporary folder) and the
// answer its probe gives; a drive can also be made to give no answer until it is released, like
// a network drive whose server has stopped. Counts what it is asked.
class FakeVolumeSource : public platform::VolumeSource {
public:
    struct Entry {
        platform::Drive drive;
        int probeCode = 0;
        bool hangs = false;  // the probe and the description answer only once release() is called
    };

    FakeVolumeSource() = default;
    explicit FakeVolumeSource(std::vector<Entry> drives) : entries(std::move(drives)) {}

    // Adds a drive mounted at `mountPoint` that answers `probeCode`.
    FakeVolumeSource& add(std::string mountPoint, int probeCode = 0, std::string label = {}) {
        entries.push_back(Entry{platform::Drive{std::move(mountPoint), "ext4", std::move(label)},
                                probeCode, false});
        return *this;
    }

    // Replaces the drives by these, each answering its probe.
    void setDrives(std::vector<platform::Drive> drives) {
        entries.clear();
        for (platform::Drive& drive : drives) {
            entries.push_back(Entry{std::move(drive), 0, false});
        }
    }
    // The drive at `mountPoint` answers its probe with unavailable (68).
    void setUnavailable(const std::string& mountPoint) {
        for (Entry& entry : entries) {
            if (entry.drive.mountPoint == mountPoint) {
                entry.probeCode = platform::kErrorDriveUnavailable;
            }
        }
    }

    std::vector<Entry> entries;
    // What a drive tells of itself when it is described (its label); nothing when empty.
    std::string describedLabel;
    int rereads = 0;
    int probes = 0;
    std::vector<std::string> described;  // mount points, in the order they were described

    std::vector<platform::Drive> drives() override {
        std::lock_guard lock(mutex_);
        ++rereads;
        std::vector<platform::Drive> list;
        list.reserve(entries.size());
        for (const Entry& entry : entries) {
            list.push_back(entry.drive);
        }
        return list;
    }
    void describe(platform::Drive& drive) override {
        std::unique_lock lock(mutex_);
        described.push_back(drive.mountPoint);
        answerOnceReleased(lock, drive.mountPoint);
        if (!describedLabel.empty()) {
            drive.label = describedLabel;
        }
    }
    bool describeAsksTheDrive() const override { return true; }
    // The mount points described so far, read under the lock (descriptions run on threads).
    std::vector<std::string> describedSoFar() {
        std::lock_guard lock(mutex_);
        return described;
    }
    int probe(const platform::Drive& drive) override {
        std::unique_lock lock(mutex_);
        ++probes;
        const Entry* found = answerOnceReleased(lock, drive.mountPoint);
        return found != nullptr ? found->probeCode : platform::kErrorDriveUnavailable;
    }
    // Lets every hanging probe and description answer.
    void release() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

private:
    // The entry of `mountPoint` (nullptr when there is none), once it may answer: a hanging one
    // waits for release(), up to a bound so that a test never hangs for ever.
    const Entry* answerOnceReleased(std::unique_lock<std::mutex>& lock,
                                    const std::string& mountPoint) {
        const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& entry) {
            return entry.drive.mountPoint == mountPoint;
        });
        if (found == entries.end()) {
            return nullptr;
        }
        if (found->hangs) {
            released_.wait_for(lock, std::chrono::seconds(30), [this] { return release_; });
        }
        return &*found;
    }

    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
};

}  // namespace testsupport
