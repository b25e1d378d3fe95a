#include "support/posix/fuse_server_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/posix/process.h"

namespace testsupport {
namespace {

using namespace std::chrono_literals;

// How long mounting, or the server's exit after an unmount, may take before we give up.
constexpr auto patience = 10s;
constexpr auto pollInterval = 20ms;

// Starts `command` with stdout and stderr appended to `logPath`; returns the pid or -1.
pid_t spawn(const std::vector<std::string>& command, const std::string& logPath) {
    platform::posix::ProcessLaunch launch(command);
    launch.discard(STDIN_FILENO)
        .openFile(STDOUT_FILENO, logPath, O_WRONLY | O_CREAT | O_APPEND, 0644)
        .copyFd(STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = -1;
    return launch.start(pid) ? -1 : pid;
}

// /proc/self/mountinfo writes space, tab, newline and backslash in paths as octal escapes.
std::string mountinfoEscaped(const std::string& path) {
    std::string escaped;
    for (const char c : path) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            char octal[5];
            std::snprintf(octal, sizeof octal, "\\%03o", static_cast<unsigned char>(c));
            escaped += octal;
        } else {
            escaped += c;
        }
    }
    return escaped;
}

bool isMounted(const std::string& mountPoint) {
    std::ifstream mountinfo("/proc/self/mountinfo");
    const std::string wanted = mountinfoEscaped(mountPoint);
    std::string line;
    while (std::getline(mountinfo, line)) {
        // Fields: id, parent id, major:minor, root, mount point, ...
        std::istringstream fields(line);
        std::string field;
        for (int i = 0; i < 5 && fields >> field; ++i) {
        }
        if (field == wanted) {
            return true;
        }
    }
    return false;
}

std::string readText(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// True when the process has ended (and is reaped) within `limit`.
bool waitForExit(pid_t pid, std::chrono::steady_clock::duration limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        int status = 0;
        const pid_t result = ::waitpid(pid, &status, WNOHANG);
        if (result == pid || (result < 0 && errno == ECHILD)) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(pollInterval);
    }
}

}  // namespace

std::string FuseServerProcess::findProgram(const std::string& name) {
    std::string searchPath;
    if (const char* path = std::getenv("PATH")) {
        searchPath = path;
    }
    // mkfs.fat lives in sbin, which a non-root PATH may leave out.
    searchPath += ":/usr/local/sbin:/usr/sbin:/sbin:/usr/bin:/bin";
    std::istringstream folders(searchPath);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        if (folder.empty()) {
            continue;
        }
        const std::string candidate = folder + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}

bool FuseServerProcess::run(const std::vector<std::string>& command, const std::string& logPath) {
    const pid_t pid = spawn(command, logPath);
    if (pid < 0) {
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::unique_ptr<FuseServerProcess> FuseServerProcess::prepare(const std::string& kind,
                                                              std::string& skipReason) {
    skipReason.clear();
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        skipReason = std::string("FUSE is not available: /dev/fuse: ") + std::strerror(errno);
        return nullptr;
    }
    if (::geteuid() != 0 && findProgram("fusermount3").empty() &&
        findProgram("fusermount").empty()) {
        skipReason = "not root, and no fusermount3 to mount FUSE file systems as a user";
        return nullptr;
    }
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string((tmp != nullptr && *tmp != '\0') ? tmp : "/tmp") +
                          "/filecase-" + kind + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        skipReason = "cannot create a temporary folder: " + std::string(std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<FuseServerProcess> process(new FuseServerProcess());
    std::error_code ignored;
    // mountinfo shows the resolved path.
    process->workFolder_ = std::filesystem::canonical(pattern, ignored).string();
    if (process->workFolder_.empty()) {
        process->workFolder_ = pattern;
    }
    process->mountPoint_ = process->workFolder_ + "/mnt";
    if (::mkdir(process->mountPoint_.c_str(), 0755) != 0) {
        skipReason = "cannot create a mount point: " + std::string(std::strerror(errno));
        return nullptr;  // the destructor removes the folder
    }
    return process;
}

bool FuseServerProcess::start(const std::vector<std::string>& command, std::string& failure) {
    const std::string log = workFolder_ + "/server.log";
    server_ = spawn(command, log);
    if (server_ < 0) {
        failure = "cannot start " + command.front();
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!isMounted(mountPoint_)) {
        int status = 0;
        if (::waitpid(server_, &status, WNOHANG) == server_) {
            server_ = -1;
            failure = command.front() + " could not mount: " + readText(log);
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            kill();
            failure = command.front() + " did not show up as mounted: " + readText(log);
            return false;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    return true;
}

void FuseServerProcess::stop() {
    if (server_ > 0) {
        ::kill(server_, SIGSTOP);
    }
}

void FuseServerProcess::resume() {
    // Also for a server that stopped itself.
    if (server_ > 0) {
        ::kill(server_, SIGCONT);
    }
}

bool FuseServerProcess::isStopped() const {
    if (server_ <= 0) {
        return false;
    }
    // /proc/<pid>/stat: "pid (name) state ..."; the name may hold anything, so read after its ')'.
    const std::string stat = readText("/proc/" + std::to_string(server_) + "/stat");
    const std::size_t nameEnd = stat.rfind(')');
    return nameEnd != std::string::npos && nameEnd + 2 < stat.size() && stat[nameEnd + 2] == 'T';
}

void FuseServerProcess::kill() {
    if (server_ > 0) {
        ::kill(server_, SIGKILL);
        waitForExit(server_, patience);
        server_ = -1;
    }
}

void FuseServerProcess::detachMount() {
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
}

FuseServerProcess::~FuseServerProcess() {
    // A stopped server could answer neither the unmount nor its own end.
    resume();
    if (isMounted(mountPoint_)) {
        for (const char* unmounter : {"fusermount3", "fusermount"}) {
            const std::string program = findProgram(unmounter);
            if (!program.empty() && run({program, "-u", mountPoint_}) && !isMounted(mountPoint_)) {
                break;
            }
        }
        if (isMounted(mountPoint_)) {
            // Lazy unmount, as umount -l: detaches even a mount whose server hangs or died.
            detachMount();
        }
    }
    if (server_ > 0) {
        // After the unmount the server ends by itself; one that does not is killed.
        if (!waitForExit(server_, patience)) {
            kill();
        }
    }
    std::error_code ignored;
    if (workFolder_.empty()) {
        return;
    }
    if (isMounted(mountPoint_)) {
        // Never descend into a file system that is still mounted; leave the mount point.
        for (const auto& entry : std::filesystem::directory_iterator(workFolder_, ignored)) {
            if (entry.path() != mountPoint_) {
                std::filesystem::remove_all(entry.path(), ignored);
            }
        }
        return;
    }
    std::filesystem::remove_all(workFolder_, ignored);
}

}  // namespace testsupport
