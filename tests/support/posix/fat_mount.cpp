#include "support/fat_mount.h"

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "support/posix/fuse_server_process.h"

namespace testsupport {

std::unique_ptr<FatMount> FatMount::create(std::string& skipReason, unsigned sizeMegabytes) {
    std::unique_ptr<FuseServerProcess> server = FuseServerProcess::prepare("fat", skipReason);
    if (!server) {
        return nullptr;
    }
    const std::string mkfs = FuseServerProcess::findProgram("mkfs.fat");
    if (mkfs.empty()) {
        skipReason = "mkfs.fat is not installed (Debian package dosfstools)";
        return nullptr;
    }
    if (FuseServerProcess::findProgram("fusefat").empty()) {
        skipReason = "fusefat is not installed (Debian package fusefat)";
        return nullptr;
    }

    const std::string image = server->workFolder() + "/fat.img";
    const int imageFd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool sized = imageFd >= 0 && ::ftruncate(imageFd, off_t{sizeMegabytes} << 20) == 0;
    if (imageFd >= 0) {
        ::close(imageFd);
    }
    if (!sized || !FuseServerProcess::run({mkfs, "-F", "16", image})) {
        skipReason = "cannot make a FAT image with " + mkfs;
        return nullptr;  // the server's destructor removes the folder
    }

    std::unique_ptr<FatMount> mount(new FatMount());
    mount->mountPoint_ = server->mountPoint();
    mount->server_ = std::move(server);
    if (!mount->startServer(skipReason)) {
        return nullptr;
    }
    return mount;
}

bool FatMount::startServer(std::string& failure) {
    // -f keeps fusefat in the foreground, so that its pid is the server's and it can be killed.
    return server_->start({FuseServerProcess::findProgram("fusefat"), "-f", "-o", "rw+",
                           server_->workFolder() + "/fat.img", mountPoint_},
                          failure);
}

bool FatMount::restartServer() {
    killServer();
    // The dead mount is detached first; the image then mounts again on the same folder.
    server_->detachMount();
    std::string failure;
    return startServer(failure);
}

void FatMount::stopServer() {
    server_->stop();
}

void FatMount::stopServerAndOutwaitCache() {
    stopServer();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

void FatMount::resumeServer() {
    server_->resume();
}

void FatMount::killServer() {
    server_->kill();
}

// The server's destructor resumes, unmounts and removes the folder.
FatMount::~FatMount() = default;

}  // namespace testsupport
