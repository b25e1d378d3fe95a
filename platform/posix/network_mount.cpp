#include "platform/network_mount.h"
#include "platform/network_address.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "platform/posix/process.h"
#include "platform/text.h"

namespace platform {
namespace {

// The error text kept from the mounter; anything beyond is dropped. Generous, so that the reason
// that follows a flood of library warnings is still there to be put first.
constexpr std::size_t kMaxErrorText = 256 * 1024;
// How long a mounter that was asked to end (SIGTERM) has before it is killed (SIGKILL).
constexpr auto kGrace = std::chrono::milliseconds(1000);
// How long a killed mounter is waited for before a thread of its own is left to reap it.
constexpr auto kKillWait = std::chrono::milliseconds(5000);
// How often a waiting loop looks at the cancel request and the mounter.
constexpr auto kTick = std::chrono::milliseconds(50);

std::string trimmed(std::string text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    while (!text.empty() && isSpace(text.back())) {
        text.pop_back();
    }
    const auto first = std::find_if_not(text.begin(), text.end(), isSpace);
    text.erase(text.begin(), first);
    return text;
}

// Writes all of `data` to the child's input. MSG_NOSIGNAL: a child that has already quit must not
// take this process down with SIGPIPE.
void sendAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Scrubs a buffer that held a secret before it is freed.
void wipe(std::string& secret) {
    volatile char* bytes = secret.data();
    for (std::size_t index = 0; index < secret.size(); ++index) {
        bytes[index] = '\0';
    }
    secret.clear();
}

// The mounter's end of the conversation: its input is a socket so that writing to a child that
// has gone away gives EPIPE instead of a signal; its output and error output are pipes.
struct MounterStreams {
    posix::Fd input;
    posix::Fd output;
    posix::Fd errors;
};

// Starts the mounter with its three streams connected to ours; the error text when it cannot be.
std::string startMounter(posix::ProcessLaunch& launch, MounterStreams& streams, pid_t& pid) {
    std::array<int, 2> input{-1, -1};
    std::array<int, 2> output{-1, -1};
    std::array<int, 2> errors{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input.data()) != 0) {
        return std::strerror(errno);
    }
    streams.input.reset(input[0]);
    const posix::Fd inputChild(input[1]);
    if (::pipe2(output.data(), O_CLOEXEC) != 0) {
        return std::strerror(errno);
    }
    streams.output.reset(output[0]);
    const posix::Fd outputChild(output[1]);
    if (::pipe2(errors.data(), O_CLOEXEC) != 0) {
        return std::strerror(errno);
    }
    streams.errors.reset(errors[0]);
    const posix::Fd errorsChild(errors[1]);
    launch.copyFd(STDIN_FILENO, inputChild.get())
        .copyFd(STDOUT_FILENO, outputChild.get())
        .copyFd(STDERR_FILENO, errorsChild.get());
    if (const std::error_code error = launch.start(pid)) {
        return launch.program() + ": " + error.message();
    }
    return {};
}

// Answers one prompt of the mounter: a line without its break that ends in ": ", such as
// "User: ", "User [anna]: ", "Domain [WORKGROUP]: " or "Password: ". Any other question gets the
// end of input.
void answerPrompt(std::string_view prompt, int inputFd, std::string_view user,
                  std::string_view password) {
    if (prompt.starts_with("User")) {
        std::string answer(user);
        answer.push_back('\n');
        sendAll(inputFd, answer);
    } else if (prompt.starts_with("Domain")) {
        sendAll(inputFd, "\n");
    } else if (prompt.starts_with("Password")) {
        std::string answer(password);
        answer.push_back('\n');
        sendAll(inputFd, answer);
        wipe(answer);
    } else {
        ::shutdown(inputFd, SHUT_WR);
    }
}

// How the conversation with the mounter ended.
struct Conversation {
    std::string errorText;  // what it wrote on its error output, up to kMaxErrorText
    bool timedOut = false;
    bool cancelled = false;
    bool reaped = false;  // its status was collected already
    int status = 0;
};

bool cancelRequested(const MountCancel* cancel) {
    return cancel != nullptr && cancel->requested();
}

// Whether the mounter has ended within `limit`, without collecting its status: while it is not
// reaped its process id stays its group's, so the group can still be signalled safely.
bool endsWithin(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        siginfo_t info{};
        const int result =
            ::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT);
        if (result == 0 && info.si_pid == pid) {
            return true;
        }
        if (result < 0 && errno != EINTR) {
            return true;  // nothing left to wait for
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Ends the mounter and everything it started, for sure: SIGTERM to its process group, SIGKILL
// when the mounter has not ended within the grace, and SIGKILL to whatever of the group is left
// once it has. Gives the mounter's wait status. A mounter that not even SIGKILL ends within a
// few seconds (stuck in the kernel) is reaped by a thread of its own whenever it ends, and the
// status reads as killed.
int endMounter(pid_t pid) {
    ::kill(-pid, SIGTERM);
    if (!endsWithin(pid, kGrace)) {
        ::kill(-pid, SIGKILL);
        if (!endsWithin(pid, kKillWait)) {
            std::thread([pid] { posix::waitForExit(pid); }).detach();
            return SIGKILL;  // as a wait status: ended by SIGKILL
        }
    }
    ::kill(-pid, SIGKILL);
    return posix::waitForExit(pid);
}

// Waits for a mounter whose output has closed to end, until the deadline or a cancel request.
// True when it ended and its status is in `status`.
bool reapedBefore(pid_t pid, std::chrono::steady_clock::time_point deadline,
                  const MountCancel* cancel, int& status) {
    while (!cancelRequested(cancel) && std::chrono::steady_clock::now() < deadline) {
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == pid) {
            return true;
        }
        if (result < 0 && errno != EINTR) {
            status = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A line that one of the mounter's libraries logged rather than the mounter's own word: GLib's
// "(gio:4242): GLib-GIO-WARNING **: 10:00:00.000: ..." and "** Message: ...".
bool isLibraryLogLine(std::string_view line) {
    return line.starts_with("** ") || line.find(" **: ") != std::string_view::npos;
}

// The mounter's error output with the lines that give its reason first and the library log
// lines after them, each group in the order written.
std::string reasonFirst(std::string_view text) {
    std::string reason;
    std::string logged;
    while (!text.empty()) {
        const std::size_t end = std::min(text.find('\n'), text.size());
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        std::string& group = isLibraryLogLine(line) ? logged : reason;
        if (!group.empty()) {
            group.push_back('\n');
        }
        group.append(line);
    }
    if (reason.empty() || logged.empty()) {
        return reason.empty() ? logged : reason;
    }
    return reason + "\n" + logged;
}

// Reads the mounter's output and error output until both close, the deadline passes, or the
// mounter has ended and only a process it started still holds its output open; answers its
// prompts on the way.
Conversation converse(const MounterStreams& streams, pid_t pid, std::string_view user,
                      std::string_view password, std::chrono::steady_clock::time_point deadline,
                      const MountCancel* cancel) {
    Conversation result;
    std::string promptLine;  // the mounter's output since its last line break
    bool outputOpen = true;
    bool errorsOpen = true;
    while (outputOpen || errorsOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            result.timedOut = true;
            break;
        }
        if (cancelRequested(cancel)) {
            result.cancelled = true;
            break;
        }
        std::array<pollfd, 2> watched{{{outputOpen ? streams.output.get() : -1, POLLIN, 0},
                                       {errorsOpen ? streams.errors.get() : -1, POLLIN, 0}}};
        // Short waits, so that a cancel request is seen at once.
        const int ready =
            ::poll(watched.data(), watched.size(),
                   static_cast<int>(std::min<long long>(left.count(), kTick.count())));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (ready == 0) {
            // Quiet for a moment: has the mounter ended?
            if (::waitpid(pid, &result.status, WNOHANG) == pid) {
                result.reaped = true;
                break;
            }
            continue;
        }
        std::array<char, 4096> buffer{};
        if (watched[0].revents != 0) {
            const ssize_t got = ::read(streams.output.get(), buffer.data(), buffer.size());
            if (got <= 0) {
                outputOpen = got < 0 && errno == EINTR;
            } else {
                promptLine.append(buffer.data(), static_cast<std::size_t>(got));
                const std::size_t lineBreak = promptLine.rfind('\n');
                if (lineBreak != std::string::npos) {
                    promptLine.erase(0, lineBreak + 1);
                }
                if (promptLine.size() >= 2 && promptLine.ends_with(": ")) {
                    answerPrompt(promptLine, streams.input.get(), user, password);
                    promptLine.clear();
                }
            }
        }
        if (watched[1].revents != 0) {
            const ssize_t got = ::read(streams.errors.get(), buffer.data(), buffer.size());
            if (got <= 0) {
                errorsOpen = got < 0 && errno == EINTR;
            } else if (result.errorText.size() < kMaxErrorText) {
                result.errorText.append(buffer.data(), static_cast<std::size_t>(got));
            }
        }
    }
    return result;
}

// The outcome a finished conversation gives: connected on exit status 0, otherwise the
// mounter's own words, or how it ended when it said nothing.
MountOutcome outcomeOf(const Conversation& conversation, const std::string& program) {
    MountOutcome outcome;
    outcome.errorText = trimmed(reasonFirst(trimmed(conversation.errorText)));
    if (conversation.cancelled) {
        outcome.cancelled = true;
        return outcome;
    }
    if (conversation.timedOut) {
        if (!outcome.errorText.empty()) {
            outcome.errorText += "\n";
        }
        outcome.errorText += "timed out";
        return outcome;
    }
    const int status = conversation.status;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        outcome.connected = true;
        outcome.errorText.clear();
        return outcome;
    }
    if (outcome.errorText.empty()) {
        outcome.errorText =
            WIFEXITED(status)
                ? program + " exited with status " + std::to_string(WEXITSTATUS(status))
                : program + " was ended by signal " + std::to_string(WTERMSIG(status));
    }
    return outcome;
}

}  // namespace

std::vector<std::string> defaultMounterCommand() {
    return {"gio", "mount"};
}

MountOutcome mountNetworkShare(const std::vector<std::string>& mounterCommand,
                               const std::string& address, std::string_view user,
                               std::string_view password, std::chrono::milliseconds timeout,
                               const MountCancel* cancel) {
    MountOutcome outcome;
    if (networkAddressCarriesPassword(address)) {
        outcome.errorText = "the address holds a password; give it in the password field";
        return outcome;
    }
    if (mounterCommand.empty()) {
        outcome.errorText = "no mounter program";
        return outcome;
    }
    std::vector<std::string> arguments = mounterCommand;
    arguments.push_back(address);
    posix::ProcessLaunch launch(std::move(arguments));
    // A group of its own: ending it ends whatever it started as well.
    launch.ownProcessGroup();
    MounterStreams streams;
    pid_t pid = -1;
    if (std::string error = startMounter(launch, streams, pid); !error.empty()) {
        outcome.errorText = std::move(error);
        return outcome;
    }
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    Conversation conversation = converse(streams, pid, user, password, deadline, cancel);
    streams.input.reset();
    // Its output closed, the mounter normally ends at once; one that goes on regardless is ended
    // like one that timed out or was cancelled.
    if (!conversation.reaped && !conversation.timedOut && !conversation.cancelled) {
        conversation.reaped = reapedBefore(pid, deadline, cancel, conversation.status);
        if (!conversation.reaped) {
            conversation.cancelled = cancelRequested(cancel);
            conversation.timedOut = !conversation.cancelled;
        }
    }
    if (!conversation.reaped) {
        conversation.status = endMounter(pid);
    }
    return outcomeOf(conversation, launch.program());
}

}  // namespace platform
