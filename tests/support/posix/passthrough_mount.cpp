/*
 * Provides a FUSE mount backed by an ordinary folder and served by the tests' passthrough server,
 * whose program path is fixed at build time. create checks that the program can be run, has
 * FuseServerProcess prepare a work folder, makes "backing" inside it, and starts the server in the
 * foreground on the mount point. Any failure returns nullptr with skipReason set. The mount then
 * owns the server process, so tests can see it stopped at a rename and resume it.
 */
#include "support/passthrough_mount.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "support/posix/fuse_server_process.h"

namespace testsupport {

std::unique_ptr<PassthroughMount> PassthroughMount::create(std::string& skipReason,
                                                           const std::string& stopAtRename) {
#ifndef FILECASE_PASSTHROUGH_SERVER
    (void)stopAtRename;
    skipReason =
        "the tests' FUSE server was not built: libfuse3's headers were missing "
        "(Debian package libfuse3-dev)";
    return nullptr;
#else
    const std::string program = FILECASE_PASSTHROUGH_SERVER;
    if (::access(program.c_str(), X_OK) != 0) {
        skipReason = "the tests' FUSE server " + program + ": " + std::strerror(errno);
        return nullptr;
    }
    std::unique_ptr<FuseServerProcess> server =
        FuseServerProcess::prepare("passthrough", skipReason);
    if (!server) {
        return nullptr;
    }
    std::unique_ptr<PassthroughMount> mount(new PassthroughMount());
    mount->mountPoint_ = server->mountPoint();
    mount->backingFolder_ = server->workFolder() + "/backing";
    if (::mkdir(mount->backingFolder_.c_str(), 0755) != 0) {
        skipReason = "cannot create the backing folder: " + std::string(std::strerror(errno));
        // Returning here drops `server`, whose destructor removes the work folder it made.
        return nullptr;
    }
    std::vector<std::string> command{program};
    // With an empty name no option is passed, so the server never stops itself.
    if (!stopAtRename.empty()) {
        command.push_back("--stop-at-rename=" + stopAtRename);
    }
    // -f keeps the server in the foreground, so that its pid is the server's.
    command.insert(command.end(), {mount->backingFolder_, mount->mountPoint_, "-f"});
    if (!server->start(command, skipReason)) {
        return nullptr;
    }
    // The mount takes the server only after a successful start; until then the local pointer owns
    // it and cleans up on each early return.
    mount->server_ = std::move(server);
    return mount;
#endif
}

bool PassthroughMount::serverStopped() const {
    return server_->isStopped();
}

void PassthroughMount::resumeServer() {
    server_->resume();
}

// The server's destructor resumes, unmounts and removes the folders.
PassthroughMount::~PassthroughMount() = default;

}  // namespace testsupport
