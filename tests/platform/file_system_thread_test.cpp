// The thread that carries out a window's file-system calls: answers come back in order, a call
// that does not answer in time is abandoned without holding the caller, and the next call still
// works.
#include "platform/file_system_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A call that blocks until released, like one handed to a file system whose server stopped.
class Gate {
public:
    void wait() {
        std::unique_lock lock(mutex_);
        opened_.wait_for(lock, 30s, [this] { return open_; });
    }
    void open() {
        {
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

TEST(FileSystemThread, CallsRunInOrderOffTheCallersThread) {
    platform::FileSystemThread thread;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<int> order;
    for (int i = 0; i < 1000; ++i) {
        const auto answer = thread.run(
            [&order, i, caller] {
                order.push_back(i);
                return std::this_thread::get_id() != caller;
            },
            2s);
        ASSERT_TRUE(answer.has_value());
        EXPECT_TRUE(*answer);
    }
    ASSERT_EQ(order.size(), 1000u);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_EQ(order[static_cast<std::size_t>(i)], i);
    }
    EXPECT_EQ(thread.abandonedThreads(), 0);
}

TEST(FileSystemThread, TheCallerKeepsWorkingWhileACallTakesItsTime) {
    platform::FileSystemThread thread;
    int rounds = 0;
    const auto answer = thread.run(
        [] {
            std::this_thread::sleep_for(100ms);
            return std::string("answered");
        },
        5s, platform::Waiting{[&rounds] { ++rounds; }, {}});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "answered");
    EXPECT_GT(rounds, 2) << "the window was not given its turns while it waited";
}

struct AbandonRow {
    const char* what;
    bool byLimit;  // else the caller gives up (the program is ending)
};

class AbandonedCall : public testing::TestWithParam<AbandonRow> {};

TEST_P(AbandonedCall, ReturnsNothingAndTheNextCallGetsAFreshThread) {
    platform::FileSystemThread thread;
    auto gate = std::make_shared<Gate>();
    auto lateAnswer = std::make_shared<std::atomic<bool>>(false);
    int rounds = 0;
    const bool byLimit = GetParam().byLimit;
    const auto start = std::chrono::steady_clock::now();
    const auto stuck = thread.run(
        [gate, lateAnswer] {
            gate->wait();
            lateAnswer->store(true);
            return 1;
        },
        byLimit ? 150ms : 30s,
        platform::Waiting{[&rounds] { ++rounds; },
                          [&rounds, byLimit] { return !byLimit && rounds >= 5; }});
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(stuck.has_value());
    EXPECT_LT(waited, 10s);
    EXPECT_EQ(thread.abandonedThreads(), 1);

    // The next call is carried out although the first thread is still stuck.
    const auto next = thread.run([] { return 2; }, 2s);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, 2);

    // The stuck call's late answer goes nowhere and harms nothing.
    gate->open();
    for (int i = 0; i < 500 && !lateAnswer->load(); ++i) {
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_TRUE(lateAnswer->load());
    const auto after = thread.run([] { return 3; }, 2s);
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(*after, 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, AbandonedCall,
                         testing::Values(AbandonRow{"limit", true}, AbandonRow{"giveUp", false}),
                         [](const testing::TestParamInfo<AbandonRow>& row) {
                             return std::string(row.param.what);
                         });

// The object may go while its thread is stuck: nothing waits for that thread.
TEST(FileSystemThread, GoesAwayWithoutWaitingForAStuckCall) {
    auto gate = std::make_shared<Gate>();
    const auto start = std::chrono::steady_clock::now();
    {
        platform::FileSystemThread thread;
        EXPECT_FALSE(thread
                         .run(
                             [gate] {
                                 gate->wait();
                                 return 0;
                             },
                             50ms)
                         .has_value());
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
    gate->open();
}

}  // namespace
