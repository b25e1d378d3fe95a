#include "platform/web_link.h"

#include <sys/types.h>
#include <unistd.h>

#include "platform/posix/process.h"

namespace platform {

void openWebAddress(const std::string& address) noexcept {
    try {
        // Everything that allocates is prepared before the fork; the intermediate child only
        // spawns and exits. The address travels as one element of the argument vector, never
        // through a shell, so no character in it has any meaning beyond being part of it. The
        // opener's standard streams are /dev/null, so nothing it prints lands in our terminal.
        posix::ProcessLaunch launch({"xdg-open", address});
        launch.discard(STDIN_FILENO).discard(STDOUT_FILENO).discard(STDERR_FILENO);

        // Double fork: the intermediate child starts the opener and exits at once, so it is
        // reaped right here and the opener is adopted by init (or the nearest subreaper). No
        // zombie is left behind and we never wait for the browser.
        const pid_t middle = fork();
        if (middle < 0) {
            return;
        }
        if (middle == 0) {
            pid_t opener = 0;
            (void)launch.start(opener);
            _exit(0);
        }
        posix::waitForExit(middle);
    } catch (...) {
        // Preparing the start can only fail for lack of memory; opening the site is then skipped.
    }
}

}  // namespace platform
