#pragma once

#include <memory>
#include <string>

namespace testsupport {

class FuseServerProcess;

// A folder mounted through the tests' own FUSE server, a passthrough of a backing folder that
// supports RENAME_NOREPLACE. It can be told to stop (SIGSTOP, by itself) the first time it is asked
// to rename an entry of a given name, before carrying the rename out: a share whose server hangs
// at an exact file, in the middle of a run. Resumed, it carries that rename out and goes on.
//
//     std::string reason;
//     auto share = testsupport::PassthroughMount::create(reason, "C3.TXT");
//     if (!share) GTEST_SKIP() << reason;
//     testsupport::TempFolder folder(share->path());
//
// While the server is stopped, anything that looks at the mount may wait for good: read the
// backing folder instead. The destructor resumes the server, unmounts and removes both folders.
class PassthroughMount {
public:
    // Nullptr, with the reason, when the machine cannot provide the mount (the server was not
    // built, no FUSE, no right to mount, the mount refused).
    static std::unique_ptr<PassthroughMount> create(std::string& skipReason,
                                                    const std::string& stopAtRename = {});

    ~PassthroughMount();
    PassthroughMount(const PassthroughMount&) = delete;
    PassthroughMount& operator=(const PassthroughMount&) = delete;

    // The mounted folder.
    const std::string& path() const { return mountPoint_; }
    // The folder it passes through to: what the share holds, readable while its server is stopped.
    const std::string& backingPath() const { return backingFolder_; }

    // Whether the server has stopped (at the rename it was told of).
    bool serverStopped() const;
    // SIGCONT: the rename it stopped at is carried out, and every waiting access answered.
    void resumeServer();

private:
    PassthroughMount() = default;

    std::shared_ptr<FuseServerProcess> server_;
    std::string mountPoint_;
    std::string backingFolder_;
};

}  // namespace testsupport
