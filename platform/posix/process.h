#pragma once

#include <spawn.h>
#include <sys/types.h>

#include <deque>
#include <string>
#include <system_error>
#include <vector>

// Starting a program as a child process: a fixed argument vector, never a shell, so no character
// of an argument means anything beyond being part of it.
namespace platform::posix {

// A child process being prepared: its arguments and what its standard streams are. Everything
// that allocates happens while it is prepared; start() only spawns, so it may run in a child of
// fork(). A stream not set up is inherited.
class ProcessLaunch {
public:
    // `arguments[0]` is the program, looked up in PATH when it holds no "/".
    explicit ProcessLaunch(std::vector<std::string> arguments);
    ~ProcessLaunch();
    ProcessLaunch(const ProcessLaunch&) = delete;
    ProcessLaunch& operator=(const ProcessLaunch&) = delete;

    // The child's `childFd` becomes `path` opened with `flags` (and `mode` when it is created).
    ProcessLaunch& openFile(int childFd, const std::string& path, int flags, mode_t mode = 0);
    // The child's `childFd` becomes `nullDevice` for reading or writing.
    ProcessLaunch& discard(int childFd);
    // The child's `childFd` becomes a copy of `fd`, which is one of ours or a descriptor of the
    // child set up before this call.
    ProcessLaunch& copyFd(int childFd, int fd);

    // The child leads a process group of its own (its id is the child's pid), so that it can be
    // ended together with every process it starts: kill(-pid, signal).
    ProcessLaunch& ownProcessGroup();

    const std::string& program() const { return arguments_.front(); }

    // Starts the child and gives its process id; the error when it could not be started (or a
    // stream could not be set up). Allocates nothing.
    std::error_code start(pid_t& pid) const noexcept;

private:
    std::vector<std::string> arguments_;
    std::vector<char*> argv_;
    std::deque<std::string> paths_;  // the files the actions open, alive until the start
    posix_spawn_file_actions_t actions_{};
    posix_spawnattr_t attributes_{};
    int setupError_ = 0;
};

// Waits for the child `pid` to end and gives its wait status; -1 when it cannot be waited for.
int waitForExit(pid_t pid) noexcept;

// A file descriptor that is closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    void reset(int fd = -1);

private:
    int fd_ = -1;
};

}  // namespace platform::posix
