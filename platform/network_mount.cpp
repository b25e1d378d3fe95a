#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/network_mount.h"

// The mount on a thread of its own. The thread is detached and shares its state with the
// NetworkMount, so either may end first.
namespace platform {
namespace {

// How long a NetworkMount that goes away waits for the mounter it cancelled: beyond the grace
// that SIGKILL follows, with room to spare.
constexpr auto kEndWait = std::chrono::seconds(10);

// Scrubs a buffer that held a secret before it is freed.
void wipe(std::string& secret) {
    volatile char* bytes = secret.data();
    for (std::size_t index = 0; index < secret.size(); ++index) {
        bytes[index] = '\0';
    }
    secret.clear();
}

}  // namespace

struct NetworkMount::State {
    MountCancel cancel;
    std::mutex mutex;
    std::condition_variable ended;
    std::optional<MountOutcome> outcome;
};

NetworkMount::NetworkMount(std::vector<std::string> mounterCommand, std::string address,
                           std::string user, std::string password,
                           std::chrono::milliseconds timeout)
    : state_(std::make_shared<State>()) {
    try {
        std::thread([state = state_, command = std::move(mounterCommand),
                     address = std::move(address), user = std::move(user),
                     password = std::move(password), timeout]() mutable {
            MountOutcome outcome =
                mountNetworkShare(command, address, user, password, timeout, &state->cancel);
            wipe(password);
            {
                const std::lock_guard lock(state->mutex);
                state->outcome = std::move(outcome);
            }
            state->ended.notify_all();
        }).detach();
    } catch (const std::system_error& error) {
        wipe(password);
        MountOutcome failed;
        failed.errorText = error.what();
        state_->outcome = std::move(failed);
    }
}

NetworkMount::~NetworkMount() {
    cancel();
    std::unique_lock lock(state_->mutex);
    state_->ended.wait_for(lock, kEndWait, [this] { return state_->outcome.has_value(); });
}

void NetworkMount::cancel() {
    state_->cancel.cancel();
}

std::optional<MountOutcome> NetworkMount::outcome() const {
    const std::lock_guard lock(state_->mutex);
    return state_->outcome;
}

}  // namespace platform
