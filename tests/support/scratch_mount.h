#pragma once

#include <memory>
#include <string>

namespace testsupport {

// A file system of the test's own, mounted on a fresh folder and unmounted (with everything in it
// removed) by the destructor: tmpfs, or ext4 on a loop image. Needs root; create() returns nullptr
// with a reason where the machine cannot provide it.
class ScratchMount {
public:
    enum class Kind { Tmpfs, Ext4Loop };

    static std::unique_ptr<ScratchMount> create(Kind kind, std::string& skipReason);
    ~ScratchMount();
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;

    const std::string& path() const { return mountPoint_; }

    // Makes the whole file system read-only (or writable again) in place; open folders stay open.
    bool setReadOnly(bool readOnly) const;

private:
    ScratchMount() = default;

    std::string workFolder_;
    std::string mountPoint_;
    bool mounted_ = false;
};

}  // namespace testsupport
