#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Connecting a network share ("mapping a network drive") through the desktop's standard mounter.
// On Linux that is GVfs: `gio mount <address>`, after which the share appears as a folder under the
// gvfsd-fuse mount and so in the drive list.

// The mounter command that the address is appended to: {"gio", "mount"}. Tests pass a fake.
std::vector<std::string> defaultMounterCommand();

struct MountOutcome {
    bool connected = false;
    // The mount was cancelled (MountCancel) and the mounter ended.
    bool cancelled = false;
    // What the mounter wrote on its error output (or why it could not be started), when it
    // failed: the lines that give its reason first, then the log messages of its libraries
    // (GLib's warnings and the like), each group in the order written. Shown to the user; never
    // logged or kept.
    std::string errorText;
};

// Lets another thread stop a mount in progress: the mounter gets SIGTERM, and SIGKILL when it has
// not ended after a short grace, so it ends for sure. Where the system connects shares itself
// (Windows) the connection cannot be interrupted and this changes nothing.
class MountCancel {
public:
    void cancel() { requested_.store(true); }
    bool requested() const { return requested_.load(); }

private:
    std::atomic<bool> requested_{false};
};

// Runs `mounterCommand` + address as a child process (an argument vector, never a shell) and waits
// for it, up to `timeout` or until `cancel` is requested; either way the mounter (with whatever it
// started) is then ended for sure, SIGTERM first and SIGKILL after a short grace. The child's
// standard input answers its prompts: "User" gets `user`, "Domain" an empty line (the mounter's
// default), "Password" `password`; any other prompt (a question such as an unknown host key) gets
// the end of input, so the mounter gives up rather than accept something the user never saw. The
// credentials go nowhere else: not into the argument vector, the environment or any log.
MountOutcome mountNetworkShare(const std::vector<std::string>& mounterCommand,
                               const std::string& address, std::string_view user,
                               std::string_view password,
                               std::chrono::milliseconds timeout = std::chrono::seconds(60),
                               const MountCancel* cancel = nullptr);

// mountNetworkShare on a thread of its own, so that a window stays responsive while the mounter
// works and can offer to cancel. The credentials are moved in and wiped once the mounter has
// them.
class NetworkMount {
public:
    NetworkMount(std::vector<std::string> mounterCommand, std::string address, std::string user,
                 std::string password,
                 std::chrono::milliseconds timeout = std::chrono::seconds(60));
    // Cancels a mount still in progress and waits, a bounded time, for its mounter to end.
    ~NetworkMount();
    NetworkMount(const NetworkMount&) = delete;
    NetworkMount& operator=(const NetworkMount&) = delete;

    // Asks the mount to stop; returns at once. outcome() then says cancelled, unless the mounter
    // had finished already.
    void cancel();
    // The outcome once the mounter has ended (and been reaped), nothing before.
    std::optional<MountOutcome> outcome() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace platform
