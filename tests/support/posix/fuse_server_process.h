#pragma once

#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

// A FUSE server that a fixture runs in the foreground, and the temporary folder that holds its
// mount point ("mnt") and whatever else the fixture puts there (an image, a backing folder, the
// server's log). The destructor resumes a stopped server, unmounts, lets the server end (or kills
// it) and removes the folder. What FatMount and PassthroughMount share.
class FuseServerProcess {
public:
    // Nullptr, with the reason, where this machine cannot mount a FUSE file system (no access to
    // /dev/fuse; neither root nor fusermount3) or the folder cannot be made. `kind` names the
    // folder ("filecase-<kind>-XXXXXX").
    static std::unique_ptr<FuseServerProcess> prepare(const std::string& kind,
                                                      std::string& skipReason);
    // The program's full path, searched in PATH and the sbin folders; empty when not found.
    static std::string findProgram(const std::string& name);
    // Runs `command` to completion, its output appended to `logPath`; true when it exited with 0.
    static bool run(const std::vector<std::string>& command,
                    const std::string& logPath = "/dev/null");

    ~FuseServerProcess();
    FuseServerProcess(const FuseServerProcess&) = delete;
    FuseServerProcess& operator=(const FuseServerProcess&) = delete;

    const std::string& workFolder() const { return workFolder_; }
    const std::string& mountPoint() const { return mountPoint_; }

    // Starts `command` (a server that stays in the foreground, so that its pid is the server's),
    // its output appended to "server.log" in the work folder, and waits until the mount point
    // shows up as mounted. False, with the server's log, when it ended or did not mount in time.
    bool start(const std::vector<std::string>& command, std::string& failure);

    // SIGSTOP: the mount stays, and every access that reaches the server waits until resume().
    void stop();
    void resume();
    // Whether the server process is stopped now (by stop() or by a signal it raised itself).
    bool isStopped() const;
    // SIGKILL: every later access fails with ENOTCONN, the state of a mount whose server died.
    void kill();
    // Detaches the mount at once (umount -l), whatever its server's state.
    void detachMount();

private:
    FuseServerProcess() = default;

    std::string workFolder_;
    std::string mountPoint_;
    pid_t server_ = -1;
};

}  // namespace testsupport
