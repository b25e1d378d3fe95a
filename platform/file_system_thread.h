#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/detached_question.h"

namespace platform {

// How a caller waits for a call on the file-system thread: what it does meanwhile (the window
// paints and takes input), and when it stops waiting before the limit (the program is ending).
struct Waiting {
    WhileWaiting whileWaiting;
    std::function<bool()> giveUp;
};

// The thread that carries out the file-system calls of a window (listing a folder, opening it,
// each rename, the journal), so that the window's own thread never waits in the kernel: a folder
// on a share whose server has stopped answering blocks a call there until the server answers,
// which may be never, and not even SIGKILL interrupts it.
//
// Calls run one at a time, in the order given, and the caller waits for each while its window
// keeps working; the order and all the state stay the caller's. A call that has not answered
// within its limit is abandoned together with the thread it blocks: the thread is left detached,
// holding only what the call needs, and the next call starts a fresh one. Its late answer goes
// nowhere.
class FileSystemThread {
public:
    FileSystemThread();
    // An idle thread ends; one stuck in a call is left behind.
    ~FileSystemThread();
    FileSystemThread(const FileSystemThread&) = delete;
    FileSystemThread& operator=(const FileSystemThread&) = delete;

    // Carries out `call` on the thread and waits for its result for at most `limit`; nothing when
    // it did not answer in time or `waiting.giveUp` said to stop. A call that answers at once (a
    // local disk) costs a hand-over between two threads and no sleep.
    template <typename Call>
    std::optional<std::invoke_result_t<Call&>> run(Call call, std::chrono::milliseconds limit,
                                                   const Waiting& waiting = {}) {
        using Result = std::invoke_result_t<Call&>;
        auto result = std::make_shared<std::optional<Result>>();
        const bool answered =
            runJob([result, call = std::move(call)]() mutable { result->emplace(call()); }, limit,
                   waiting);
        if (!answered) {
            return std::nullopt;
        }
        return std::move(*result);
    }

    // How many threads were left behind, stuck in a call that did not answer in time.
    int abandonedThreads() const { return abandoned_; }

private:
    struct Worker;
    bool runJob(std::function<void()> job, std::chrono::milliseconds limit, const Waiting& waiting);

    std::shared_ptr<Worker> worker_;
    int abandoned_ = 0;
};

}  // namespace platform
