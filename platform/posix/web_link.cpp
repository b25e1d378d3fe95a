#include "platform/web_link.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace platform {

namespace {

// File actions that put the opener's standard streams on /dev/null, so nothing it prints lands
// in our terminal or log.
class SilentStreams {
public:
    SilentStreams() noexcept {
        initialised_ = posix_spawn_file_actions_init(&actions_) == 0;
        ready_ = initialised_ &&
                 posix_spawn_file_actions_addopen(&actions_, STDIN_FILENO, "/dev/null", O_RDONLY,
                                                  0) == 0 &&
                 posix_spawn_file_actions_addopen(&actions_, STDOUT_FILENO, "/dev/null", O_WRONLY,
                                                  0) == 0 &&
                 posix_spawn_file_actions_addopen(&actions_, STDERR_FILENO, "/dev/null", O_WRONLY,
                                                  0) == 0;
    }
    ~SilentStreams() {
        if (initialised_) {
            posix_spawn_file_actions_destroy(&actions_);
        }
    }
    SilentStreams(const SilentStreams&) = delete;
    SilentStreams& operator=(const SilentStreams&) = delete;

    bool ready() const noexcept { return ready_; }
    const posix_spawn_file_actions_t* actions() const noexcept { return &actions_; }

private:
    posix_spawn_file_actions_t actions_{};
    bool initialised_ = false;
    bool ready_ = false;
};

}  // namespace

void openWebAddress(const std::string& address) noexcept {
    try {
        // Everything that allocates is prepared before the fork; the intermediate child only
        // spawns and exits. The address travels as one element of the argument vector, never
        // through a shell, so no character in it has any meaning beyond being part of it.
        SilentStreams streams;
        if (!streams.ready()) {
            return;
        }
        char program[] = "xdg-open";
        std::string argument = address;
        char* argv[] = {program, argument.data(), nullptr};

        // Double fork: the intermediate child starts the opener and exits at once, so it is
        // reaped right here and the opener is adopted by init (or the nearest subreaper). No
        // zombie is left behind and we never wait for the browser.
        const pid_t middle = fork();
        if (middle < 0) {
            return;
        }
        if (middle == 0) {
            pid_t opener = 0;
            posix_spawnp(&opener, program, streams.actions(), nullptr, argv, environ);
            _exit(0);
        }
        int status = 0;
        while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
    } catch (...) {
        // Copying the address can only fail for lack of memory; opening the site is then skipped.
    }
}

}  // namespace platform
