/*
 * Mounts a network share by running a mounter program, "gio mount" by default, with the address as
 * its last argument. Its input is a socket and its output and error output are pipes; the parent
 * polls both outputs until they close, the deadline passes, or a quiet mounter is found to have
 * ended. Prompts on its output are answered with the user name, an empty domain or the password,
 * and any other prompt closes its input. The wait status and the collected error text become the
 * MountOutcome.
 */
#include "platform/network_drive.h"
#include "platform/text.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

// The current environment, handed to the spawned mounter as it is.
extern char** environ;

namespace platform {
namespace {

constexpr std::string_view kSchemes[] = {"smb://", "sftp://", "ftp://",
                                         "dav://", "davs://", "nfs://"};
// The error text kept from the mounter; anything beyond is dropped.
constexpr std::size_t kMaxErrorText = 16 * 1024;

// Prefix test that ignores ASCII case; a text shorter than the prefix never matches.
bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           equalIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

// A file descriptor that is closed when it goes out of scope.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() { reset(); }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes the held descriptor, if any, and keeps fd instead; with no argument the object is
    // left empty, so nothing is closed twice.
    void reset(int fd = -1) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// Strips spaces, tabs and line breaks from both ends: "  x\n" gives "x", and all-blank text gives
// an empty string.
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
            // Any other failure, such as EPIPE from a child that closed its input, drops the rest
            // of the data without a report.
            return;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Scrubs a buffer that held a secret before it is freed.
void wipe(std::string& secret) {
    // Writing through volatile keeps the zeroing from being dropped as a store to memory that is
    // about to be freed.
    volatile char* bytes = secret.data();
    for (std::size_t index = 0; index < secret.size(); ++index) {
        bytes[index] = '\0';
    }
    secret.clear();
}

}  // namespace

bool isSupportedNetworkAddress(std::string_view address) {
    for (const std::string_view scheme : kSchemes) {
        if (startsWithNoCase(address, scheme)) {
            return address.size() > scheme.size() && address[scheme.size()] != '/';
        }
    }
    return false;
}

std::vector<std::string> defaultMounterCommand() {
    return {"gio", "mount"};
}

MountOutcome mountNetworkShare(const std::vector<std::string>& mounterCommand,
                               const std::string& address, std::string_view user,
                               std::string_view password, std::chrono::milliseconds timeout) {
    // Refused before anything starts, so a password in the address never reaches the mounter's
    // command line.
    if (networkAddressCarriesPassword(address)) {
        MountOutcome refused;
        refused.errorText = "the address holds a password; give it in the password field";
        return refused;
    }
    MountOutcome outcome;
    if (mounterCommand.empty()) {
        outcome.errorText = "no mounter program";
        return outcome;
    }
    std::vector<std::string> arguments = mounterCommand;
    arguments.push_back(address);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    // The child's input is a socket so that writing to a child that has gone away gives EPIPE
    // instead of a signal; its output and error output are pipes.
    std::array<int, 2> input{-1, -1};
    std::array<int, 2> output{-1, -1};
    std::array<int, 2> errors{-1, -1};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, input.data()) != 0) {
        outcome.errorText = std::strerror(errno);
        return outcome;
    }
    // Wrapped at once so that each early return below closes the descriptors already made.
    Fd inputParent(input[0]);
    Fd inputChild(input[1]);
    if (::pipe2(output.data(), O_CLOEXEC) != 0) {
        outcome.errorText = std::strerror(errno);
        return outcome;
    }
    Fd outputParent(output[0]);
    Fd outputChild(output[1]);
    if (::pipe2(errors.data(), O_CLOEXEC) != 0) {
        outcome.errorText = std::strerror(errno);
        return outcome;
    }
    Fd errorsParent(errors[0]);
    Fd errorsChild(errors[1]);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the three child ends become its standard input, output and error output.
    posix_spawn_file_actions_adddup2(&actions, inputChild.get(), STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, outputChild.get(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, errorsChild.get(), STDERR_FILENO);
    pid_t pid = -1;
    const int spawnError = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent drops its copies of the child ends, so the outputs read as closed once the
    // mounter and whatever it started have closed theirs.
    inputChild.reset();
    outputChild.reset();
    errorsChild.reset();
    if (spawnError != 0) {
        outcome.errorText = arguments.front() + ": " + std::strerror(spawnError);
        return outcome;
    }

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string promptLine;  // the mounter's output since its last line break
    std::string errorText;
    bool outputOpen = true;
    bool errorsOpen = true;
    bool timedOut = false;
    bool reaped = false;
    int status = 0;
    // Each pass waits at most one second or the time left, whichever is smaller.
    while (outputOpen || errorsOpen) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        std::array<pollfd, 2> watched{{{outputOpen ? outputParent.get() : -1, POLLIN, 0},
                                       {errorsOpen ? errorsParent.get() : -1, POLLIN, 0}}};
        const int ready = ::poll(watched.data(), watched.size(),
                                 static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        if (ready == 0) {
            // Quiet for a second: if the mounter has ended and only a process it started still
            // holds its output open, stop waiting for that output.
            const pid_t ended = ::waitpid(pid, &status, WNOHANG);
            if (ended == pid) {
                reaped = true;
                break;
            }
            continue;
        }
        std::array<char, 4096> buffer{};
        if (watched[0].revents != 0) {
            const ssize_t got = ::read(outputParent.get(), buffer.data(), buffer.size());
            if (got <= 0) {
                // End of file or a read error closes the stream; only EINTR keeps it open for
                // another try.
                outputOpen = got < 0 && errno == EINTR;
            } else {
                promptLine.append(buffer.data(), static_cast<std::size_t>(got));
                // Only text after the last line break can be a pending prompt: reading
                // "Mounting\nUser: " leaves "User: ".
                const std::size_t lineBreak = promptLine.rfind('\n');
                if (lineBreak != std::string::npos) {
                    promptLine.erase(0, lineBreak + 1);
                }
                // A prompt is a line without its break that ends in ": ", such as "User: ",
                // "User [anna]: ", "Domain [WORKGROUP]: " or "Password: ".
                if (promptLine.size() >= 2 && promptLine.ends_with(": ")) {
                    if (promptLine.starts_with("User")) {
                        std::string answer(user);
                        answer.push_back('\n');
                        sendAll(inputParent.get(), answer);
                    } else if (promptLine.starts_with("Domain")) {
                        sendAll(inputParent.get(), "\n");
                    } else if (promptLine.starts_with("Password")) {
                        std::string answer(password);
                        answer.push_back('\n');
                        sendAll(inputParent.get(), answer);
                        wipe(answer);
                    } else {
                        ::shutdown(inputParent.get(), SHUT_WR);
                    }
                    promptLine.clear();
                }
            }
        }
        if (watched[1].revents != 0) {
            const ssize_t got = ::read(errorsParent.get(), buffer.data(), buffer.size());
            if (got <= 0) {
                errorsOpen = got < 0 && errno == EINTR;
            } else if (errorText.size() < kMaxErrorText) {
                errorText.append(buffer.data(), static_cast<std::size_t>(got));
            }
        }
    }
    // Closing the input first lets a mounter still waiting for an answer read end of input and
    // finish.
    inputParent.reset();
    // A mounter past its deadline gets SIGTERM and is then waited for without limit.
    if (timedOut) {
        ::kill(pid, SIGTERM);
    }
    // Blocks until the mounter ends unless the loop already collected its status; retries only on
    // EINTR.
    while (!reaped && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }

    // On timeout, whatever the mounter wrote comes first, then "timed out" on its own line.
    if (timedOut) {
        outcome.errorText = trimmed(errorText);
        if (!outcome.errorText.empty()) {
            outcome.errorText += "\n";
        }
        outcome.errorText += "timed out";
        return outcome;
    }
    // Only a normal exit with status 0 counts as connected; its error output is then ignored.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        outcome.connected = true;
        return outcome;
    }
    outcome.errorText = trimmed(errorText);
    if (outcome.errorText.empty()) {
        // With nothing on its error output, the message names the program and its exit status or
        // ending signal, such as "gio exited with status 2".
        outcome.errorText =
            WIFEXITED(status)
                ? arguments.front() + " exited with status " + std::to_string(WEXITSTATUS(status))
                : arguments.front() + " was ended by signal " + std::to_string(WTERMSIG(status));
    }
    return outcome;
}

bool showSystemNetworkDriveDialog(std::uintptr_t /*ownerWindow*/) noexcept {
    return false;  // a Linux desktop has no such dialog; GVfs mounts through the program's own
}

}  // namespace platform
