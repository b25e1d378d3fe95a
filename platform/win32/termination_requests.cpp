#include "platform/termination_requests.h"

#include <windows.h>

#include <atomic>

namespace platform {
namespace {

std::atomic<bool> requested{false};
std::atomic<bool> installed{false};

// Runs on a thread of its own. For the close, logoff and shutdown events the system ends the
// process when this returns, so it waits a little for the run to reach the end of a file.
BOOL WINAPI onConsoleEvent(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            requested.store(true);
            return TRUE;
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            requested.store(true);
            Sleep(2000);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

std::error_code catchTerminationRequests() {
    if (installed.exchange(true)) {
        return {};
    }
    if (!SetConsoleCtrlHandler(onConsoleEvent, TRUE)) {
        installed.store(false);
        return {static_cast<int>(GetLastError()), std::system_category()};
    }
    return {};
}

bool terminationRequested() noexcept {
    return requested.load();
}

int terminationRequestDescriptor() noexcept {
    return -1;
}

void drainTerminationRequestDescriptor() noexcept {}

}  // namespace platform
