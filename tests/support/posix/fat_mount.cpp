#include "support/fat_mount.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/posix/process.h"

namespace testsupport {
namespace {

using namespace std::chrono_literals;

// How long mounting, or the server's exit after an unmount, may take before we give up.
constexpr auto patience = 10s;
constexpr auto pollInterval = 20ms;

std::string findProgram(const std::string& name) {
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

// Starts `args` with stdout and stderr appended to `logPath`; returns the pid or -1.
pid_t spawn(const std::vector<std::string>& args, const std::string& logPath) {
    platform::posix::ProcessLaunch launch(args);
    launch.discard(STDIN_FILENO)
        .openFile(STDOUT_FILENO, logPath, O_WRONLY | O_CREAT | O_APPEND, 0644)
        .copyFd(STDERR_FILENO, STDOUT_FILENO);
    pid_t pid = -1;
    return launch.start(pid) ? -1 : pid;
}

// Runs `args` to completion; true when it exited with status 0.
bool run(const std::vector<std::string>& args, const std::string& logPath = "/dev/null") {
    const pid_t pid = spawn(args, logPath);
    if (pid < 0) {
        return false;
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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

std::unique_ptr<FatMount> FatMount::create(std::string& skipReason, unsigned sizeMegabytes) {
    skipReason.clear();
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        skipReason = std::string("FUSE is not available: /dev/fuse: ") + std::strerror(errno);
        return nullptr;
    }
    const std::string mkfs = findProgram("mkfs.fat");
    if (mkfs.empty()) {
        skipReason = "mkfs.fat is not installed (Debian package dosfstools)";
        return nullptr;
    }
    const std::string fusefat = findProgram("fusefat");
    if (fusefat.empty()) {
        skipReason = "fusefat is not installed (Debian package fusefat)";
        return nullptr;
    }
    if (::geteuid() != 0 && findProgram("fusermount3").empty() &&
        findProgram("fusermount").empty()) {
        skipReason = "not root, and no fusermount3 to mount FUSE file systems as a user";
        return nullptr;
    }

    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string((tmp != nullptr && *tmp != '\0') ? tmp : "/tmp") + "/filecase-fat-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        skipReason = "cannot create a temporary folder: " + std::string(std::strerror(errno));
        return nullptr;
    }
    std::unique_ptr<FatMount> mount(new FatMount());
    std::error_code ignored;
    // mountinfo shows the resolved path.
    mount->workFolder_ = std::filesystem::canonical(pattern, ignored).string();
    if (mount->workFolder_.empty()) {
        mount->workFolder_ = pattern;
    }
    mount->mountPoint_ = mount->workFolder_ + "/mnt";
    const std::string image = mount->workFolder_ + "/fat.img";

    const int imageFd = ::open(image.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    const bool sized = imageFd >= 0 && ::ftruncate(imageFd, off_t{sizeMegabytes} << 20) == 0;
    if (imageFd >= 0) {
        ::close(imageFd);
    }
    if (!sized || !run({mkfs, "-F", "16", image}) ||
        ::mkdir(mount->mountPoint_.c_str(), 0755) != 0) {
        skipReason = "cannot make a FAT image with " + mkfs;
        return nullptr;  // the destructor removes the folder
    }

    if (!mount->startServer(skipReason)) {
        return nullptr;
    }
    mount->mounted_ = true;
    return mount;
}

bool FatMount::startServer(std::string& failure) {
    const std::string image = workFolder_ + "/fat.img";
    const std::string log = workFolder_ + "/fusefat.log";
    // -f keeps fusefat in the foreground, so that its pid is the server's and it can be killed.
    server_ = spawn({findProgram("fusefat"), "-f", "-o", "rw+", image, mountPoint_}, log);
    if (server_ < 0) {
        failure = "cannot start fusefat";
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!isMounted(mountPoint_)) {
        int status = 0;
        if (::waitpid(server_, &status, WNOHANG) == server_) {
            server_ = -1;
            failure = "fusefat could not mount the FAT image: " + readText(log);
            return false;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            killServer();
            failure = "the FAT image did not show up as mounted: " + readText(log);
            return false;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    mounted_ = true;
    return true;
}

bool FatMount::restartServer() {
    killServer();
    // The dead mount is detached first; the image then mounts again on the same folder.
    ::umount2(mountPoint_.c_str(), MNT_DETACH);
    std::string failure;
    return startServer(failure);
}

void FatMount::stopServer() {
    if (server_ > 0 && ::kill(server_, SIGSTOP) == 0) {
        stopped_ = true;
    }
}

void FatMount::stopServerAndOutwaitCache() {
    stopServer();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
}

void FatMount::resumeServer() {
    if (server_ > 0 && stopped_) {
        ::kill(server_, SIGCONT);
    }
    stopped_ = false;
}

void FatMount::killServer() {
    if (server_ > 0) {
        ::kill(server_, SIGKILL);
        waitForExit(server_, patience);
        server_ = -1;
    }
    stopped_ = false;
}

FatMount::~FatMount() {
    // A stopped server could answer neither the unmount nor its own end.
    resumeServer();
    if (mounted_ || isMounted(mountPoint_)) {
        for (const char* unmounter : {"fusermount3", "fusermount"}) {
            const std::string program = findProgram(unmounter);
            if (!program.empty() && run({program, "-u", mountPoint_}) && !isMounted(mountPoint_)) {
                break;
            }
        }
        if (isMounted(mountPoint_)) {
            // Lazy unmount, as umount -l: detaches even a mount whose server hangs or died.
            ::umount2(mountPoint_.c_str(), MNT_DETACH);
        }
    }
    if (server_ > 0) {
        // After the unmount the server ends by itself; one that does not is killed.
        if (!waitForExit(server_, patience)) {
            ::kill(server_, SIGKILL);
            waitForExit(server_, patience);
        }
    }
    std::error_code ignored;
    if (!mountPoint_.empty() && isMounted(mountPoint_)) {
        // Never descend into a file system that is still mounted; leave the mount point.
        std::filesystem::remove(workFolder_ + "/fat.img", ignored);
        std::filesystem::remove(workFolder_ + "/fusefat.log", ignored);
        return;
    }
    if (!workFolder_.empty()) {
        std::filesystem::remove_all(workFolder_, ignored);
    }
}

}  // namespace testsupport
