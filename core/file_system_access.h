#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <type_traits>

#include "platform/file_system_thread.h"

namespace core {

// How the window's procedures reach the file system: each call that can block (a folder on a
// share whose server stopped answering) is carried out on the file-system thread and waited for
// with the window working, up to a limit; a call that does not answer in time counts as the
// folder being unavailable. Without a thread (a test's procedures, a tool) calls are made
// directly.
struct FileSystemAccess {
    // A listing of a folder, opening it, a drive's question: what a working disk or share answers
    // well within, and what a user waits for before an unresponsive share is called one.
    static constexpr std::chrono::milliseconds kListingLimit{2000};
    // The listing at the start: the window must appear within two seconds whatever the folder.
    static constexpr std::chrono::milliseconds kStartLimit{1000};
    // One file's renames, or the journal's write: a share that is merely slow (a busy server,
    // a disk spinning up) must not cost a file its conversion.
    static constexpr std::chrono::milliseconds kRenameLimit{10000};

    platform::FileSystemThread* thread = nullptr;
    platform::Waiting waiting;
    // Runs once after a call that was waited for (waiting.whileWaiting ran), not after one that
    // answered at once: the window drops its busy look.
    std::function<void()> waitEnded;

    // The call's result; nothing when it did not answer within `limit` (or the wait gave up).
    template <typename Call>
    std::optional<std::invoke_result_t<Call&>> run(Call call,
                                                   std::chrono::milliseconds limit) const {
        if (thread == nullptr) {
            return call();
        }
        bool waited = false;
        const platform::Waiting counted{[&] {
                                            waited = true;
                                            if (waiting.whileWaiting) {
                                                waiting.whileWaiting();
                                            }
                                        },
                                        waiting.giveUp};
        auto result = thread->run(std::move(call), limit, counted);
        if (waited && waitEnded) {
            waitEnded();
        }
        return result;
    }
};

}  // namespace core
