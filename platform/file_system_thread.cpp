#include "platform/file_system_thread.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

namespace platform {
namespace {

// How long either side spins, handing the processor over in between, before it sleeps: a call on
// a local disk answers within this, so a run of thousands of renames pays no sleeps and wake-ups.
constexpr auto kSpin = std::chrono::microseconds(200);
// How often a waiting caller runs its whileWaiting (the window's paint and input).
constexpr auto kWaitStep = std::chrono::milliseconds(10);

}  // namespace

// What the caller and the thread share. The thread holds its own reference, so a worker that is
// abandoned stays valid until its call returns, if ever.
struct FileSystemThread::Worker {
    std::mutex mutex;
    std::condition_variable wake;
    std::function<void()> job;  // set by the caller, taken by the thread
    std::atomic<bool> jobReady{false};
    std::atomic<bool> jobDone{false};
    bool stop = false;

    void loop() {
        for (;;) {
            if (!awaitJob()) {
                return;
            }
            std::function<void()> current;
            {
                const std::lock_guard lock(mutex);
                current = std::move(job);
                jobReady.store(false);
            }
            current();
            {
                const std::lock_guard lock(mutex);
                jobDone.store(true);
            }
            wake.notify_all();
        }
    }

    // Waits for the next job; false when the worker is to end.
    bool awaitJob() {
        const auto spinUntil = std::chrono::steady_clock::now() + kSpin;
        while (!jobReady.load() && std::chrono::steady_clock::now() < spinUntil) {
            std::this_thread::yield();
        }
        std::unique_lock lock(mutex);
        wake.wait(lock, [this] { return jobReady.load() || stop; });
        return jobReady.load();
    }
};

FileSystemThread::FileSystemThread() = default;

FileSystemThread::~FileSystemThread() {
    if (worker_) {
        {
            const std::lock_guard lock(worker_->mutex);
            worker_->stop = true;
        }
        worker_->wake.notify_all();
    }
}

bool FileSystemThread::runJob(std::function<void()> job, std::chrono::milliseconds limit,
                              const Waiting& waiting) {
    if (!worker_) {
        auto worker = std::make_shared<Worker>();
        try {
            std::thread([worker] { worker->loop(); }).detach();
        } catch (const std::system_error&) {
            // No thread to be had: the call cannot be made without blocking the caller.
            return false;
        }
        worker_ = std::move(worker);
    }
    Worker& worker = *worker_;
    {
        const std::lock_guard lock(worker.mutex);
        worker.job = std::move(job);
        worker.jobDone.store(false);
        worker.jobReady.store(true);
    }
    worker.wake.notify_all();

    const auto start = std::chrono::steady_clock::now();
    const auto deadline = start + limit;
    while (!worker.jobDone.load() && std::chrono::steady_clock::now() < start + kSpin) {
        std::this_thread::yield();
    }
    while (!worker.jobDone.load()) {
        {
            std::unique_lock lock(worker.mutex);
            const auto until = std::min(deadline, std::chrono::steady_clock::now() + kWaitStep);
            worker.wake.wait_until(lock, until, [&worker] { return worker.jobDone.load(); });
        }
        if (worker.jobDone.load()) {
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline || (waiting.giveUp && waiting.giveUp())) {
            // Left behind in its call; the next call gets a thread of its own.
            worker_.reset();
            ++abandoned_;
            return false;
        }
        if (waiting.whileWaiting) {
            waiting.whileWaiting();
        }
    }
    return true;
}

}  // namespace platform
