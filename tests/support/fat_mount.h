#pragma once

#include <memory>
#include <string>

namespace testsupport {

class FuseServerProcess;

// A fresh FAT16 file system, mounted through FUSE with fusefat: a file system that ignores letter
// case and has neither hard links nor RENAME_NOREPLACE. The image and the mount point live in a
// temporary folder; the destructor unmounts and removes them.
//
//     std::string reason;
//     auto fat = testsupport::FatMount::create(reason);
//     if (!fat) GTEST_SKIP() << reason;
//     testsupport::TempFolder folder(fat->path());
//
// Work in a subfolder as above: the root folder of FAT16 holds at most 512 entries. Destroy such
// subfolders before the FatMount.
class FatMount {
public:
    // Returns nullptr and sets `skipReason` when the machine cannot provide the mount (no FUSE,
    // no access to /dev/fuse, mkfs.fat or fusefat missing, the mount refused).
    static std::unique_ptr<FatMount> create(std::string& skipReason, unsigned sizeMegabytes = 32);

    ~FatMount();
    FatMount(const FatMount&) = delete;
    FatMount& operator=(const FatMount&) = delete;

    // The mounted folder.
    const std::string& path() const { return mountPoint_; }

    // Kills the fusefat process with SIGKILL, so that every later access to the mount fails with
    // ENOTCONN (the state of a FUSE mount whose server died). The destructor still cleans up.
    void killServer();

    // Kills the server if it still runs, detaches the dead mount and mounts the same image on the
    // same folder again, so that what the file system holds can be read back. False when the new
    // server could not mount it.
    bool restartServer();

    // Stops the server with SIGSTOP: the mount stays, and every access that reaches the server
    // waits until it is resumed (a server that hangs). resumeServer() sends SIGCONT; the
    // destructor resumes a stopped server before it unmounts.
    void stopServer();
    void resumeServer();
    // stopServer(), then waits until the kernel's cache of the mount's attributes (about a second)
    // has run out, so that every later look at the mount goes to the stopped server.
    void stopServerAndOutwaitCache();

private:
    FatMount() = default;
    bool startServer(std::string& failure);

    // The server and the folder that holds the image and the mount point.
    std::shared_ptr<FuseServerProcess> server_;
    std::string mountPoint_;
};

}  // namespace testsupport
