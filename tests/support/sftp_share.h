#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

// A real network share for the tests that map a network drive with `gio mount`: an OpenSSH server
// of the test's own on 127.0.0.1 (a free port, its own configuration and host key, the internal
// sftp subsystem, password logins only) with a throwaway user that only this sshd knows (it runs in
// a mount namespace of its own, where copies of /etc/passwd and /etc/shadow that hold the user
// stand over the system's; the machine's accounts never change), and a D-Bus
// session bus of its own, on which GVfs starts (gvfsd, and gvfsd-fuse mounting under
// $XDG_RUNTIME_DIR/gvfs).
//
// While it exists, this process's environment points HOME, XDG_RUNTIME_DIR and
// DBUS_SESSION_BUS_ADDRESS at it, so that `gio mount` started from this process (as the program
// starts it) and the mount table that this process reads both see that session. The destructor
// unmounts what is mounted, stops every process started for the run (by process id), puts the
// environment back and removes the temporary folder, account copies included.
//
// The user's password is made up at random and lives only in this object's memory; only its
// salted hash is written, into the run's shadow copy. It is never written to an argument vector or
// a log.
class SftpShare {
public:
    // Starts everything. Returns nullptr with `skipReason` set when this machine cannot run it
    // (not root, no /dev/fuse, packages missing), or with `error` set when starting failed.
    static std::unique_ptr<SftpShare> start(std::string& skipReason, std::string& error);
    ~SftpShare();
    SftpShare(const SftpShare&) = delete;
    SftpShare& operator=(const SftpShare&) = delete;

    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    int port() const { return port_; }

    // sftp://USER@127.0.0.1:PORT/ with the user, sftp://127.0.0.1:PORT/ without.
    std::string address(bool withUser) const;
    // The folder that gvfsd-fuse shows the share as once it is mounted:
    // $XDG_RUNTIME_DIR/gvfs/sftp:host=127.0.0.1,port=PORT[,user=USER].
    std::string shareFolder(bool withUser) const;
    // The gvfsd-fuse mount point, $XDG_RUNTIME_DIR/gvfs.
    std::string fuseMountPoint() const;
    // A folder on the server, the user's home, holding the file `marker.txt`; its path on the
    // server, which is also its path below the share folder (the share is the server's "/").
    const std::string& servedFolder() const { return servedFolder_; }
    static constexpr const char* kMarkerName = "marker.txt";
    static constexpr const char* kMarkerText = "served over sftp\n";

    // Whether the gvfsd-fuse mount is in this process's mount table.
    bool fuseMounted() const;
    // What sshd logged so far (no secrets: it logs user names and outcomes).
    std::string serverLog() const;
    // `gio mount -u <address>`, bounded in time: empty when it succeeded, otherwise what gio said.
    std::string unmount(const std::string& address) const;

    // The outcome of a helper program run with runProgram.
    struct RunResult {
        bool started = false;
        bool timedOut = false;
        int exitCode = -1;   // when it exited
        std::string output;  // standard output and error output together
    };
    // Runs a program with an argument vector, `input` on its standard input, bounded by
    // `timeout` (then killed).
    static RunResult runProgram(const std::vector<std::string>& arguments, const std::string& input,
                                std::chrono::milliseconds timeout);

private:
    SftpShare() = default;
    bool setUp(std::string& error);
    bool makeUser(std::string& error);
    bool startServer(std::string& error);
    pid_t spawnServer(const std::vector<std::string>& arguments, const std::string& logPath,
                      std::string& error);
    bool startBus(std::string& error);
    pid_t spawnLogged(const std::vector<std::string>& arguments, const std::string& logPath,
                      int outputFd, std::string& error);
    void stopEverything();
    void setEnvironment(const char* name, const std::optional<std::string>& value);

    std::string folder_;     // the run's temporary folder
    std::string runMarker_;  // ORVANTA_SFTP_TEST_RUN=<folder_>, in every process started for it
    std::string servedFolder_;
    std::string user_;
    std::string password_;
    int port_ = 0;
    pid_t serverPid_ = -1;
    pid_t busPid_ = -1;
    // The environment variables changed, with their values before (nullopt: were not set).
    std::map<std::string, std::optional<std::string>> savedEnvironment_;
};

}  // namespace testsupport
