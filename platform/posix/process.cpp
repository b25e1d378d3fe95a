/*
 * Prepares and starts a child process with posix_spawnp. The constructor fixes the argv pointers
 * into the owned argument strings, the chained setup calls record file actions and spawn
 * attributes, and start() spawns with the current environment. Each setup step keeps only the
 * first error in setupError_, and start() returns it without spawning. waitForExit reaps a child,
 * retrying when a signal interrupts the wait, and Fd closes the descriptor it holds when replaced
 * or destroyed.
 */
#include "platform/posix/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform::posix {

ProcessLaunch::ProcessLaunch(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)) {
    // An empty argument list still gets one empty argument, so argv_.front() and program() have
    // something to refer to; ENOENT then makes start() refuse to spawn.
    if (arguments_.empty()) {
        arguments_.emplace_back();
        setupError_ = ENOENT;
    }
    for (std::string& argument : arguments_) {
        argv_.push_back(argument.data());
    }
    argv_.push_back(nullptr);
    if (const int error = posix_spawn_file_actions_init(&actions_);
        error != 0 && setupError_ == 0) {
        setupError_ = error;
    }
    if (const int error = posix_spawnattr_init(&attributes_); error != 0 && setupError_ == 0) {
        setupError_ = error;
    }
}

ProcessLaunch::~ProcessLaunch() {
    posix_spawnattr_destroy(&attributes_);
    posix_spawn_file_actions_destroy(&actions_);
}

ProcessLaunch& ProcessLaunch::ownProcessGroup() {
    int error = posix_spawnattr_setpgroup(&attributes_, 0);
    if (error == 0) {
        short flags = 0;
        error = posix_spawnattr_getflags(&attributes_, &flags);
        if (error == 0) {
            error = posix_spawnattr_setflags(&attributes_,
                                             static_cast<short>(flags | POSIX_SPAWN_SETPGROUP));
        }
    }
    if (error != 0 && setupError_ == 0) {
        setupError_ = error;
    }
    return *this;
}

ProcessLaunch& ProcessLaunch::openFile(int childFd, const std::string& path, int flags,
                                       mode_t mode) {
    // paths_ is a deque, so emplace_back leaves earlier strings where they are; the file action
    // keeps only the c_str() pointer, which must stay valid until start().
    const std::string& kept = paths_.emplace_back(path);
    const int error =
        posix_spawn_file_actions_addopen(&actions_, childFd, kept.c_str(), flags, mode);
    if (error != 0 && setupError_ == 0) {
        setupError_ = error;
    }
    return *this;
}

ProcessLaunch& ProcessLaunch::discard(int childFd) {
    // Standard input is opened read-only; every other descriptor is opened write-only.
    return openFile(childFd, "/dev/null", childFd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
}

ProcessLaunch& ProcessLaunch::copyFd(int childFd, int fd) {
    // adddup2 takes the source descriptor first, then the target: `fd` is copied onto `childFd` in
    // the child.
    const int error = posix_spawn_file_actions_adddup2(&actions_, fd, childFd);
    if (error != 0 && setupError_ == 0) {
        setupError_ = error;
    }
    return *this;
}

std::error_code ProcessLaunch::start(pid_t& pid) const noexcept {
    pid = -1;
    if (setupError_ != 0) {
        return {setupError_, std::system_category()};
    }
    const int error =
        ::posix_spawnp(&pid, argv_.front(), &actions_, &attributes_, argv_.data(), environ);
    if (error != 0) {
        pid = -1;
        return {error, std::system_category()};
    }
    return {};
}

int waitForExit(pid_t pid) noexcept {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return status;
}

void Fd::reset(int fd) {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = fd;
}

}  // namespace platform::posix
