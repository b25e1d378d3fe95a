#pragma once

#include <chrono>

namespace core {

// How often a window's yield really runs the event loop. A loop over 32,767 entries yields once
// per entry; running the events at most about once a millisecond keeps the window responsive
// while a yield in between costs one read of the monotonic clock. The first yield after a pause
// always runs the events.
class YieldThrottle {
public:
    // Whether the events are due now; if so, counts a round of the event loop.
    bool due() {
        const auto now = std::chrono::steady_clock::now();
        if (rounds_ != 0 && now - last_ < interval_) {
            return false;
        }
        ++rounds_;
        last_ = now;
        return true;
    }
    // Marks the end of a round, so that the time its events took is not counted as a pause.
    void roundEnded() { last_ = std::chrono::steady_clock::now(); }

    // 1 ms by default; a test sets 0 to run the events on every yield.
    void setInterval(std::chrono::nanoseconds interval) { interval_ = interval; }
    // How many rounds of the event loop have been run.
    long long rounds() const { return rounds_; }

private:
    std::chrono::nanoseconds interval_ = std::chrono::milliseconds(1);
    std::chrono::steady_clock::time_point last_{};
    long long rounds_ = 0;
};

}  // namespace core
