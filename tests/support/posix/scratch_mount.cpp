/*
 * Gives a test a freshly mounted file system of its own, either tmpfs or a loop-mounted ext4
 * image, under a temporary folder, and removes it again. create needs root, makes
 * /tmp/filecase-mount-XXXXXX with "mnt" inside, mounts it, and only then marks the object mounted.
 * A failure returns nullptr with skipReason set, and the destructor still removes the folder.
 * setReadOnly remounts in place; the destructor makes the mount writable, unmounts it and deletes
 * the work folder.
 */
#include "support/scratch_mount.h"

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace testsupport {
namespace {

// Runs a program (found on PATH or in sbin) with an argument vector and its output discarded.
bool runQuietly(std::vector<std::string> args) {
    const pid_t pid = ::fork();
    if (pid < 0) {
        return false;
    }
    if (pid == 0) {
        // `args` is a copy taken by value, so the pointers from data() stay valid until exec.
        std::vector<char*> argv;
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        // Exit codes 126 (output not discarded) and 127 (exec failed) both count as failure,
        // because only exit 0 succeeds; PATH puts the sbin folders first so mkfs.ext4 and mount
        // are found.
        if (std::freopen("/dev/null", "w", stdout) == nullptr ||
            std::freopen("/dev/null", "w", stderr) == nullptr) {
            ::_exit(126);
        }
        ::setenv("PATH", "/usr/local/sbin:/usr/sbin:/sbin:/usr/local/bin:/usr/bin:/bin", 1);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal also counts as failure.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

std::unique_ptr<ScratchMount> ScratchMount::create(Kind kind, std::string& skipReason) {
    if (::geteuid() != 0) {
        skipReason = "mounting a file system needs root";
        return nullptr;
    }
    std::unique_ptr<ScratchMount> mount(new ScratchMount());
    std::string pattern = "/tmp/filecase-mount-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        skipReason = std::string("mkdtemp: ") + std::strerror(errno);
        return nullptr;
    }
    mount->workFolder_ = pattern;
    mount->mountPoint_ = pattern + "/mnt";
    std::filesystem::create_directory(mount->mountPoint_);

    if (kind == Kind::Tmpfs) {
        if (::mount("tmpfs", mount->mountPoint_.c_str(), "tmpfs", 0, "size=256m,mode=0755") != 0) {
            skipReason = std::string("mount tmpfs: ") + std::strerror(errno);
            return nullptr;
        }
    } else {
        const std::string image = pattern + "/ext4.img";
        // The 96M file is sparse; -F makes mkfs.ext4 format a regular file without asking.
        if (!runQuietly({"truncate", "-s", "96M", image}) ||
            !runQuietly({"mkfs.ext4", "-q", "-F", image})) {
            skipReason = "cannot make an ext4 image (mkfs.ext4 from e2fsprogs missing?)";
            return nullptr;
        }
        if (!runQuietly({"mount", "-o", "loop", image, mount->mountPoint_})) {
            skipReason = "loop mounts are not available here";
            return nullptr;
        }
    }
    // Set only after a successful mount, so the destructor never unmounts what this object did not
    // mount.
    mount->mounted_ = true;
    return mount;
}

ScratchMount::~ScratchMount() {
    if (mounted_) {
        setReadOnly(false);
        // A busy mount fails a plain unmount, so it is detached lazily instead.
        if (::umount2(mountPoint_.c_str(), 0) != 0) {
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
        }
    }
    std::error_code ignored;
    std::filesystem::remove_all(workFolder_, ignored);
}

bool ScratchMount::setReadOnly(bool readOnly) const {
    // MS_REMOUNT alone clears read-only: setReadOnly(false) passes only MS_REMOUNT,
    // setReadOnly(true) adds MS_RDONLY; false when mount fails.
    const unsigned long flags = static_cast<unsigned long>(MS_REMOUNT) |
                                (readOnly ? static_cast<unsigned long>(MS_RDONLY) : 0UL);
    return ::mount(nullptr, mountPoint_.c_str(), nullptr, flags, nullptr) == 0;
}

}  // namespace testsupport
