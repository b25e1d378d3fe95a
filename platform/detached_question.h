#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace platform {

// What a caller does while it waits for an answer, such as letting the window repaint. Called
// every few milliseconds until the answer is there or the wait ends.
using WhileWaiting = std::function<void()>;

// A question asked on a thread of its own, for an answer that may never come: opening the mount
// point of a file system whose server has stopped answering blocks in the kernel until the server
// answers, which may be never. The caller waits a bounded time and goes on without the answer.
//
// The thread is detached, never joined: a thread stuck in the kernel keeps nothing waiting for
// it, the end of the process included. It holds the question and the shared state itself, so
// an answer that comes after everyone stopped waiting goes nowhere but there.
template <typename T>
class DetachedQuestion {
public:
    explicit DetachedQuestion(std::function<T()> ask) : state_(std::make_shared<State>()) {
        try {
            std::thread([state = state_, ask = std::move(ask)] {
                T answer = ask();
                {
                    const std::lock_guard lock(state->mutex);
                    state->answer = std::move(answer);
                }
                state->answered.notify_all();
            }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the question stays unanswered, as a stuck one would.
        }
    }

    // The answer, once it has come.
    std::optional<T> answer() const {
        const std::lock_guard lock(state_->mutex);
        return state_->answer;
    }

    // Waits for the answer for at most `limit`, calling `whileWaiting` between waits of at most
    // `step`; nothing when it has not come by then.
    std::optional<T> waitFor(std::chrono::milliseconds limit, const WhileWaiting& whileWaiting = {},
                             std::chrono::milliseconds step = std::chrono::milliseconds(10)) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            {
                std::unique_lock lock(state_->mutex);
                const auto now = std::chrono::steady_clock::now();
                const auto until = std::min(deadline, now + step);
                state_->answered.wait_until(lock, until,
                                            [this] { return state_->answer.has_value(); });
                if (state_->answer || std::chrono::steady_clock::now() >= deadline) {
                    return state_->answer;
                }
            }
            if (whileWaiting) {
                whileWaiting();
            }
        }
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable answered;
        std::optional<T> answer;
    };
    std::shared_ptr<State> state_;
};

}  // namespace platform
