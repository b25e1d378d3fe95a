#include "platform/termination_requests.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

// The self-pipe: the handler does only what is safe in a signal handler (set a flag, write one
// byte to a pipe that never blocks), and the event loop learns of it from the pipe.
namespace platform {
namespace {

volatile sig_atomic_t requested = 0;
std::atomic<int> readEnd{-1};
int writeEnd = -1;

extern "C" void onTerminationSignal(int /*signal*/) {
    const int savedErrno = errno;
    requested = 1;
    if (writeEnd >= 0) {
        const char byte = 1;
        (void)!::write(writeEnd, &byte, 1);  // a full pipe already wakes the reader
    }
    errno = savedErrno;
}

}  // namespace

std::error_code catchTerminationRequests() {
    if (readEnd.load() >= 0) {
        return {};
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        return {errno, std::system_category()};
    }
    writeEnd = ends[1];
    readEnd.store(ends[0]);
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        if (::sigaction(signal, &action, nullptr) != 0) {
            return {errno, std::system_category()};
        }
    }
    return {};
}

bool terminationRequested() noexcept {
    return requested != 0;
}

int terminationRequestDescriptor() noexcept {
    return readEnd.load();
}

void drainTerminationRequestDescriptor() noexcept {
    const int fd = readEnd.load();
    if (fd < 0) {
        return;
    }
    char buffer[64];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
}

}  // namespace platform
