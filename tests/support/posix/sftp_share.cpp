#include "support/sftp_share.h"

#include <arpa/inet.h>
#include <crypt.h>
#include <dirent.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/posix/mount_table.h"
#include "platform/posix/process.h"
#include "platform/volumes.h"

namespace testsupport {
namespace {

using namespace std::chrono_literals;

constexpr const char* kUserPrefix = "orvanta-sftp-";
constexpr const char* kUserComment = "Orvanta filecase sftp test user";
// The throwaway user's numeric ids: a free user id from this range, and the "users" group.
constexpr uid_t kFirstUserId = 61000;
constexpr uid_t kLastUserId = 61999;
constexpr gid_t kUsersGroup = 100;
constexpr const char* kRunVariable = "ORVANTA_SFTP_TEST_RUN";

struct Requirement {
    const char* path;
    const char* package;
};

constexpr Requirement kRequirements[] = {
    {"/usr/sbin/sshd", "openssh-server"},      {"/usr/bin/ssh", "openssh-client"},
    {"/usr/bin/ssh-keygen", "openssh-client"}, {"/usr/bin/dbus-daemon", "dbus-daemon"},
    {"/usr/bin/gio", "libglib2.0-bin"},        {"/usr/libexec/gvfsd", "gvfs-daemons"},
    {"/usr/libexec/gvfsd-fuse", "gvfs-fuse"},  {"/usr/libexec/gvfsd-sftp", "gvfs-backends"},
    {"/usr/bin/fusermount3", "fuse3"},
};

std::string errnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

bool writeFile(const std::string& path, const std::string& content, mode_t mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
    if (fd < 0) {
        return false;
    }
    std::string_view rest = content;
    while (!rest.empty()) {
        const ssize_t written = ::write(fd, rest.data(), rest.size());
        if (written <= 0) {
            ::close(fd);
            return false;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    return ::close(fd) == 0 && ::chmod(path.c_str(), mode) == 0;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<platform::posix::MountEntry> mountTable() {
    return platform::posix::parseMountInfo(readFile("/proc/self/mountinfo"));
}

// Reaps whatever children (and, as a subreaper, orphaned descendants) have ended.
void reapEnded() {
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {
    }
}

// The processes whose environment holds `marker` ("NAME=value"), this one left out.
std::vector<pid_t> markedProcesses(const std::string& marker) {
    std::vector<pid_t> found;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return found;
    }
    while (const dirent* entry = ::readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        if (pid <= 0 || *end != '\0' || pid == ::getpid()) {
            continue;
        }
        const std::string environment =
            readFile("/proc/" + std::string(entry->d_name) + "/environ");
        std::size_t start = 0;
        while (start < environment.size()) {
            const std::size_t stop = std::min(environment.find('\0', start), environment.size());
            if (std::string_view(environment).substr(start, stop - start) == marker) {
                found.push_back(static_cast<pid_t>(pid));
                break;
            }
            start = stop + 1;
        }
    }
    ::closedir(proc);
    return found;
}

std::string randomPassword() {
    static constexpr char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(kAlphabet) - 2);
    std::string password;
    for (int index = 0; index < 24; ++index) {
        password.push_back(kAlphabet[pick(device)]);
    }
    return password;
}

void wipe(std::string& secret) {
    volatile char* bytes = secret.data();
    for (std::size_t index = 0; index < secret.size(); ++index) {
        bytes[index] = '\0';
    }
    secret.clear();
}

// A port that nothing listens on right now.
int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return 0;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    int port = 0;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

bool acceptsConnections(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    const bool connected =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return connected;
}

bool processRunning(pid_t pid) {
    return pid > 0 && ::waitpid(pid, nullptr, WNOHANG) == 0;
}

// A SHA-512 crypt hash of `password` with a random salt, as /etc/shadow holds it.
std::string shadowHash(const std::string& password) {
    static constexpr char kSaltCharacters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789./";
    std::random_device random;
    std::string salt = "$6$";
    for (int i = 0; i < 16; ++i) {
        salt += kSaltCharacters[random() % (sizeof(kSaltCharacters) - 1)];
    }
    crypt_data data{};
    const char* hash = ::crypt_r(password.c_str(), salt.c_str(), &data);
    return hash != nullptr && hash[0] == '$' ? std::string(hash) : std::string();
}

}  // namespace

std::unique_ptr<SftpShare> SftpShare::start(std::string& skipReason, std::string& error) {
    if (::geteuid() != 0) {
        skipReason = "needs root: it runs its own sshd in a private mount namespace";
        return nullptr;
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) {
        skipReason = "/dev/fuse is missing here, so gvfsd-fuse cannot show the share as a folder";
        return nullptr;
    }
    for (const Requirement& requirement : kRequirements) {
        if (::access(requirement.path, X_OK) != 0) {
            skipReason = std::string(requirement.path) + " is missing (Debian package " +
                         requirement.package + "; scripts/install-deps installs it)";
            return nullptr;
        }
    }
    std::unique_ptr<SftpShare> share(new SftpShare());
    if (!share->setUp(error)) {
        return nullptr;  // the destructor undoes what was done
    }
    return share;
}

SftpShare::~SftpShare() {
    stopEverything();
}

std::string SftpShare::address(bool withUser) const {
    return "sftp://" + (withUser ? user_ + "@" : std::string()) +
           "127.0.0.1:" + std::to_string(port_) + "/";
}

std::string SftpShare::fuseMountPoint() const {
    return folder_ + "/run/gvfs";
}

std::string SftpShare::shareFolder(bool withUser) const {
    return fuseMountPoint() + "/sftp:host=127.0.0.1,port=" + std::to_string(port_) +
           (withUser ? ",user=" + user_ : std::string());
}

bool SftpShare::fuseMounted() const {
    const std::string mountPoint = fuseMountPoint();
    const std::vector<platform::posix::MountEntry> mounts = mountTable();
    return std::any_of(mounts.begin(), mounts.end(), [&](const platform::posix::MountEntry& mount) {
        return mount.mountPoint == mountPoint && platform::posix::isGvfsMount(mount);
    });
}

std::string SftpShare::serverLog() const {
    return readFile(folder_ + "/sshd/sshd.log");
}

std::string SftpShare::unmount(const std::string& address) const {
    // A file just read through the share is released by the kernel a moment after it is closed;
    // until then the mount is "busy". Try again for a while.
    const auto deadline = std::chrono::steady_clock::now() + 15s;
    while (true) {
        const RunResult result = runProgram({"/usr/bin/gio", "mount", "-u", address}, "", 30s);
        if (result.exitCode == 0) {
            return {};
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return result.output.empty() ? std::string("gio mount -u failed") : result.output;
        }
        std::this_thread::sleep_for(200ms);
    }
}

SftpShare::RunResult SftpShare::runProgram(const std::vector<std::string>& arguments,
                                           const std::string& input,
                                           std::chrono::milliseconds timeout) {
    RunResult result;
    std::array<int, 2> in{-1, -1};
    std::array<int, 2> out{-1, -1};
    if (::pipe2(in.data(), O_CLOEXEC) != 0) {
        result.output = errnoText("pipe");
        return result;
    }
    if (::pipe2(out.data(), O_CLOEXEC) != 0) {
        result.output = errnoText("pipe");
        ::close(in[0]);
        ::close(in[1]);
        return result;
    }
    platform::posix::ProcessLaunch launch(arguments);
    launch.copyFd(STDIN_FILENO, in[0]).copyFd(STDOUT_FILENO, out[1]).copyFd(STDERR_FILENO, out[1]);
    pid_t pid = -1;
    const std::error_code spawnError = launch.start(pid);
    ::close(in[0]);
    ::close(out[1]);
    if (spawnError) {
        ::close(in[1]);
        ::close(out[0]);
        result.output = arguments.front() + ": " + spawnError.message();
        return result;
    }
    result.started = true;
    // The inputs are a line or two, far below what a pipe holds.
    std::string_view rest = input;
    while (!rest.empty()) {
        const ssize_t written = ::write(in[1], rest.data(), rest.size());
        if (written <= 0) {
            break;
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    ::close(in[1]);

    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    bool reaped = false;
    while (true) {
        pollfd watched{out[0], POLLIN, 0};
        const int ready = ::poll(&watched, 1, 100);
        if (ready > 0) {
            std::array<char, 4096> buffer{};
            const ssize_t got = ::read(out[0], buffer.data(), buffer.size());
            if (got > 0) {
                result.output.append(buffer.data(), static_cast<std::size_t>(got));
                continue;
            }
            if (got == 0) {
                break;
            }
        }
        // A program that has ended while something it started still holds the output is done.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            reaped = true;
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            result.timedOut = true;
            ::kill(pid, SIGKILL);
            break;
        }
    }
    ::close(out[0]);
    while (!reaped && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!result.timedOut && WIFEXITED(status)) {
        result.exitCode = WEXITSTATUS(status);
    }
    return result;
}

void SftpShare::setEnvironment(const char* name, const std::optional<std::string>& value) {
    if (savedEnvironment_.find(name) == savedEnvironment_.end()) {
        const char* before = std::getenv(name);
        savedEnvironment_[name] =
            before != nullptr ? std::optional<std::string>(before) : std::nullopt;
    }
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

bool SftpShare::setUp(std::string& error) {
    // Writing to a helper that has quit must not end the test; and the GVfs processes, which the
    // bus starts, become this process's to reap when their parents go.
    ::signal(SIGPIPE, SIG_IGN);
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);

    std::string pattern = "/tmp/orvanta-sftp-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        error = errnoText("mkdtemp");
        return false;
    }
    folder_ = pattern;
    // The test user must be able to reach its home inside.
    ::chmod(folder_.c_str(), 0711);
    for (const char* name : {"home", "run", "sshd"}) {
        if (::mkdir((folder_ + "/" + name).c_str(), 0700) != 0) {
            error = errnoText("mkdir " + std::string(name));
            return false;
        }
    }
    servedFolder_ = folder_ + "/served";
    if (::mkdir(servedFolder_.c_str(), 0755) != 0 ||
        !writeFile(servedFolder_ + "/" + kMarkerName, kMarkerText, 0644)) {
        error = errnoText("making the served folder");
        return false;
    }
    runMarker_ = std::string(kRunVariable) + "=" + folder_;

    // Every process started from here on (sshd, the bus and, through it, GVfs) carries the run's
    // marker, by which the clean-up finds them.
    setEnvironment(kRunVariable, folder_);
    setEnvironment("HOME", folder_ + "/home");
    setEnvironment("XDG_RUNTIME_DIR", folder_ + "/run");
    setEnvironment("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + folder_ + "/run/bus");
    for (const char* name : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "SSH_AUTH_SOCK",
                             "SSH_ASKPASS", "DBUS_SYSTEM_BUS_ADDRESS"}) {
        setEnvironment(name, std::nullopt);
    }
    // Only the GVfs daemon is wanted; the volume monitors (udisks2, MTP, ...) have nothing to do
    // here.
    setEnvironment("GVFS_REMOTE_VOLUME_MONITOR_IGNORE", "1");

    return makeUser(error) && startServer(error) && startBus(error);
}

// The throwaway user exists only for sshd: the copies of /etc/passwd and /etc/shadow made here
// hold it, and sshd sees them in place of the system's own inside its private mount namespace
// (startServer). The machine's accounts never change, and nothing is left when sshd ends.
bool SftpShare::makeUser(std::string& error) {
    user_ = kUserPrefix + std::to_string(::getpid());
    if (::getpwnam(user_.c_str()) != nullptr) {
        error = "a user " + user_ + " exists on this machine";
        return false;
    }
    uid_t uid = kFirstUserId;
    while (uid <= kLastUserId && ::getpwuid(uid) != nullptr) {
        ++uid;
    }
    if (uid > kLastUserId) {
        error = "no free user id for the test user";
        return false;
    }
    password_ = randomPassword();
    std::string hash = shadowHash(password_);
    if (hash.empty()) {
        error = errnoText("crypt");
        return false;
    }
    const char* shell =
        ::access("/usr/sbin/nologin", X_OK) == 0 ? "/usr/sbin/nologin" : "/bin/false";
    const std::string accounts = folder_ + "/accounts";
    std::string shadow = readFile("/etc/shadow");
    if (!shadow.empty() && shadow.back() != '\n') {
        shadow += '\n';
    }
    shadow += user_ + ":" + hash + ":19000:0:99999:7:::\n";
    std::string passwd = readFile("/etc/passwd");
    if (!passwd.empty() && passwd.back() != '\n') {
        passwd += '\n';
    }
    passwd += user_ + ":x:" + std::to_string(uid) + ":" + std::to_string(kUsersGroup) + ":" +
              kUserComment + ":" + servedFolder_ + ":" + shell + "\n";
    const bool written = ::mkdir(accounts.c_str(), 0700) == 0 &&
                         writeFile(accounts + "/passwd", passwd, 0644) &&
                         writeFile(accounts + "/shadow", shadow, 0600);
    wipe(hash);
    wipe(shadow);
    if (!written) {
        error = errnoText("writing the test accounts");
        return false;
    }
    return true;
}

// sshd in a mount namespace of its own, where the copies of the account files that hold the test
// user stand over the system's. The child enters the namespace and binds them before it becomes
// sshd; everything it needs is prepared before the fork.
pid_t SftpShare::spawnServer(const std::vector<std::string>& arguments, const std::string& logPath,
                             std::string& error) {
    const std::string accounts = folder_ + "/accounts";
    const std::string passwdCopy = accounts + "/passwd";
    const std::string shadowCopy = accounts + "/shadow";
    std::vector<std::string> copy = arguments;
    std::vector<char*> argv;
    for (std::string& argument : copy) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (log < 0) {
        error = errnoText("opening " + logPath);
        return -1;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int input = ::open("/dev/null", O_RDONLY);
        if (input < 0 || ::dup2(input, STDIN_FILENO) < 0 || ::dup2(log, STDOUT_FILENO) < 0 ||
            ::dup2(log, STDERR_FILENO) < 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(passwdCopy.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(shadowCopy.c_str(), "/etc/shadow", nullptr, MS_BIND, nullptr) != 0) {
            static constexpr char kFailed[] = "cannot set up the test accounts for sshd\n";
            (void)!::write(STDERR_FILENO, kFailed, sizeof(kFailed) - 1);
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    const int forkError = errno;
    ::close(log);
    if (pid < 0) {
        error = "fork: " + std::string(std::strerror(forkError));
        return -1;
    }
    return pid;
}

pid_t SftpShare::spawnLogged(const std::vector<std::string>& arguments, const std::string& logPath,
                             int outputFd, std::string& error) {
    platform::posix::ProcessLaunch launch(arguments);
    launch.discard(STDIN_FILENO)
        .openFile(STDERR_FILENO, logPath, O_WRONLY | O_CREAT | O_APPEND, 0600);
    launch.copyFd(STDOUT_FILENO, outputFd >= 0 ? outputFd : STDERR_FILENO);
    pid_t pid = -1;
    if (const std::error_code spawnError = launch.start(pid)) {
        error = arguments.front() + ": " + spawnError.message();
        return -1;
    }
    return pid;
}

bool SftpShare::startServer(std::string& error) {
    const std::string sshd = folder_ + "/sshd";
    const RunResult key = runProgram({"/usr/bin/ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-C",
                                      "orvanta-sftp-test", "-f", sshd + "/host_key"},
                                     "", 30s);
    if (key.exitCode != 0) {
        error = "ssh-keygen failed: " + key.output;
        return false;
    }
    // sshd insists on its privilege separation folder, which the system's service would make.
    // It is left in place afterwards: another sshd (another run of this test) may be using it.
    if (::mkdir("/run/sshd", 0755) != 0 && errno != EEXIST) {
        error = errnoText("mkdir /run/sshd");
        return false;
    }
    // No known_hosts entry is needed: gvfsd-sftp runs ssh with NoHostAuthenticationForLocalhost,
    // so a server on 127.0.0.1 raises no host key question. (ssh would read root's own
    // ~/.ssh/known_hosts anyway, from the password database, not from $HOME.)
    // A few tries, in case another program takes the port between the look and sshd's bind.
    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = freePort();
        const std::string config = "Port " + std::to_string(port_) +
                                   "\n"
                                   "ListenAddress 127.0.0.1\n"
                                   "HostKey " +
                                   sshd + "/host_key\n" + "PidFile " + sshd +
                                   "/sshd.pid\n"
                                   "UsePAM no\n"
                                   "PasswordAuthentication yes\n"
                                   "KbdInteractiveAuthentication no\n"
                                   "PubkeyAuthentication no\n"
                                   "AuthorizedKeysFile none\n"
                                   "PermitRootLogin no\n"
                                   "AllowUsers " +
                                   user_ +
                                   "\n"
                                   "StrictModes no\n"
                                   "Subsystem sftp internal-sftp\n"
                                   "ForceCommand internal-sftp\n"
                                   "AllowTcpForwarding no\n"
                                   "X11Forwarding no\n"
                                   "LogLevel VERBOSE\n";
        if (!writeFile(sshd + "/sshd_config", config, 0600)) {
            error = errnoText("writing sshd_config");
            return false;
        }
        serverPid_ = spawnServer({"/usr/sbin/sshd", "-D", "-e", "-f", sshd + "/sshd_config"},
                                 sshd + "/sshd.log", error);
        if (serverPid_ < 0) {
            return false;
        }
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (processRunning(serverPid_) && std::chrono::steady_clock::now() < deadline) {
            if (acceptsConnections(port_)) {
                return true;
            }
            std::this_thread::sleep_for(50ms);
        }
        if (processRunning(serverPid_)) {
            ::kill(serverPid_, SIGKILL);
            ::waitpid(serverPid_, nullptr, 0);
        }
        serverPid_ = -1;
    }
    error = "sshd did not start listening: " + serverLog();
    return false;
}

bool SftpShare::startBus(std::string& error) {
    std::array<int, 2> ready{-1, -1};
    if (::pipe2(ready.data(), O_CLOEXEC) != 0) {
        error = errnoText("pipe");
        return false;
    }
    busPid_ = spawnLogged({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile",
                           "--address=unix:path=" + folder_ + "/run/bus", "--print-address=1"},
                          folder_ + "/run/dbus.log", ready[1], error);
    ::close(ready[1]);
    if (busPid_ < 0) {
        ::close(ready[0]);
        return false;
    }
    // The bus prints its address once it listens.
    std::string printed;
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (printed.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        pollfd watched{ready[0], POLLIN, 0};
        if (::poll(&watched, 1, 100) > 0) {
            std::array<char, 512> buffer{};
            const ssize_t got = ::read(ready[0], buffer.data(), buffer.size());
            if (got <= 0) {
                break;
            }
            printed.append(buffer.data(), static_cast<std::size_t>(got));
        }
    }
    ::close(ready[0]);
    if (printed.find('\n') == std::string::npos) {
        error = "dbus-daemon did not start: " + readFile(folder_ + "/run/dbus.log");
        return false;
    }
    // Any use of GVfs starts gvfsd on the bus, and gvfsd starts gvfsd-fuse; wait for its mount.
    runProgram({"/usr/bin/gio", "mount", "-l"}, "", 30s);
    const auto mounted = std::chrono::steady_clock::now() + 15s;
    while (!fuseMounted() && std::chrono::steady_clock::now() < mounted) {
        std::this_thread::sleep_for(50ms);
    }
    if (!fuseMounted()) {
        error = "gvfsd-fuse did not mount " + fuseMountPoint() + ": " +
                readFile(folder_ + "/run/dbus.log");
        return false;
    }
    return true;
}

void SftpShare::stopEverything() {
    if (folder_.empty()) {
        return;
    }
    if (busPid_ > 0 && fuseMounted()) {
        // The shares still mounted, as listed (a lookup could find what the kernel still caches
        // of a share already unmounted).
        const std::vector<std::string> shares = platform::posix::listShareFolders(fuseMountPoint());
        for (const bool withUser : {true, false}) {
            const std::string name = shareFolder(withUser).substr(fuseMountPoint().size() + 1);
            if (std::find(shares.begin(), shares.end(), name) != shares.end()) {
                unmount(address(withUser));
            }
        }
    }

    // Every process started for the run, found by its marker: asked to end, then made to.
    for (const int how : {SIGTERM, SIGKILL}) {
        const auto deadline = std::chrono::steady_clock::now() + (how == SIGTERM ? 5s : 3s);
        for (const pid_t pid : markedProcesses(runMarker_)) {
            ::kill(pid, how);
        }
        while (std::chrono::steady_clock::now() < deadline) {
            reapEnded();
            if (markedProcesses(runMarker_).empty()) {
                break;
            }
            std::this_thread::sleep_for(50ms);
        }
    }
    for (const pid_t pid : {serverPid_, busPid_}) {
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    }
    serverPid_ = busPid_ = -1;
    const auto reaped = std::chrono::steady_clock::now() + 2s;
    while (std::chrono::steady_clock::now() < reaped) {
        reapEnded();
        if (::waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD) {
            break;
        }
        std::this_thread::sleep_for(50ms);
    }

    // gvfsd-fuse unmounts as it ends; if it was killed, the mount is taken away here.
    if (fuseMounted()) {
        ::umount2(fuseMountPoint().c_str(), MNT_DETACH);
    }
    wipe(password_);
    for (const auto& [name, value] : savedEnvironment_) {
        if (value) {
            ::setenv(name.c_str(), value->c_str(), 1);
        } else {
            ::unsetenv(name.c_str());
        }
    }
    savedEnvironment_.clear();

    // Removing the folder must never reach into a mount (the share is the server's whole "/").
    const std::string inside = folder_ + "/";
    const std::vector<platform::posix::MountEntry> mounts = mountTable();
    const bool stillMounted =
        std::any_of(mounts.begin(), mounts.end(), [&](const platform::posix::MountEntry& mount) {
            return mount.mountPoint.rfind(inside, 0) == 0;
        });
    if (!stillMounted) {
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    folder_.clear();
}

}  // namespace testsupport
