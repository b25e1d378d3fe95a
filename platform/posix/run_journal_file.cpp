#include "platform/run_journal_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

// The journal is held with flock(): a lock on the open file that the system drops when the process
// ends, however it ends. A live run holds its journal's lock; a start that finds a journal whose
// lock it can take knows that the run which wrote it is gone.
namespace platform {
namespace {

constexpr std::string_view kJournalSuffix = ".journal";
// A journal being written has this name until it is complete.
constexpr std::string_view kPartSuffix = ".journal.part";

std::error_code lastError() {
    return {errno, std::system_category()};
}

bool endsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// mkdir -p with the permissions a state folder gets: the user's alone.
std::error_code makeFolders(const std::string& folder) {
    if (folder.empty()) {
        return std::make_error_code(std::errc::invalid_argument);
    }
    for (std::size_t slash = folder.find('/', 1);; slash = folder.find('/', slash + 1)) {
        const std::string part = folder.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            return lastError();
        }
        if (slash == std::string::npos) {
            break;
        }
    }
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0) {
        return lastError();
    }
    return S_ISDIR(info.st_mode) ? std::error_code{}
                                 : std::make_error_code(std::errc::not_a_directory);
}

std::error_code writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return lastError();
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// Makes the folder's entries (a new or renamed name) durable.
std::error_code syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return lastError();
    }
    const int result = ::fsync(fd);
    const std::error_code error = result == 0 ? std::error_code{} : lastError();
    ::close(fd);
    return error;
}

// A name that no other run of any instance has: the process, then the time in nanoseconds.
std::string uniqueStem() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    char stem[80];
    std::snprintf(stem, sizeof stem, "run-%020lld%09ld-%d", static_cast<long long>(now.tv_sec),
                  static_cast<long>(now.tv_nsec), static_cast<int>(::getpid()));
    return stem;
}

// Opens `path` and takes its lock without waiting; -1 when it cannot be opened or another process
// holds the lock.
int openLocked(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        return -1;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string defaultJournalFolder(std::error_code& error) {
    error.clear();
    const char* stateHome = std::getenv("XDG_STATE_HOME");
    // The variable counts only when it holds an absolute path.
    if (stateHome != nullptr && stateHome[0] == '/') {
        return std::string(stateHome) + "/orvanta-filecase";
    }
    std::string home;
    if (const char* variable = std::getenv("HOME"); variable != nullptr && variable[0] == '/') {
        home = variable;
    } else if (const passwd* user = ::getpwuid(::getuid());
               user != nullptr && user->pw_dir != nullptr && user->pw_dir[0] == '/') {
        home = user->pw_dir;
    }
    if (home.empty()) {
        error = std::make_error_code(std::errc::no_such_file_or_directory);
        return {};
    }
    while (home.size() > 1 && home.back() == '/') {
        home.pop_back();
    }
    return home + "/.local/state/orvanta-filecase";
}

struct HeldJournal::Handle {
    int fd = -1;
};

HeldJournal::HeldJournal(std::string path, std::unique_ptr<Handle> handle)
    : path_(std::move(path)), handle_(std::move(handle)) {}

HeldJournal::~HeldJournal() {
    // Removed while still locked, so no other instance can claim it in between.
    if (!kept_) {
        ::unlink(path_.c_str());
    }
    ::close(handle_->fd);
}

std::unique_ptr<HeldJournal> HeldJournal::create(const std::string& folder,
                                                 std::string_view content, std::error_code& error) {
    error = makeFolders(folder);
    if (error) {
        return nullptr;
    }
    const std::string stem = folder + "/" + uniqueStem();
    const std::string partPath = stem + std::string(kPartSuffix);
    const std::string finalPath = stem + std::string(kJournalSuffix);
    const int fd =
        ::open(partPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = lastError();
        return nullptr;
    }
    // Locked before it is complete and before it takes its final name, so that nobody ever claims
    // it while this run lives.
    if (::flock(fd, LOCK_EX) != 0 || (error = writeAll(fd, content)) || ::fsync(fd) != 0 ||
        ::rename(partPath.c_str(), finalPath.c_str()) != 0) {
        if (!error) {
            error = lastError();
        }
        ::unlink(partPath.c_str());
        ::close(fd);
        return nullptr;
    }
    if ((error = syncFolder(folder))) {
        ::unlink(finalPath.c_str());
        ::close(fd);
        return nullptr;
    }
    auto handle = std::make_unique<Handle>();
    handle->fd = fd;
    return std::unique_ptr<HeldJournal>(new HeldJournal(finalPath, std::move(handle)));
}

struct AbandonedJournal::Handle {
    int fd = -1;
};

AbandonedJournal::AbandonedJournal(std::string path, std::unique_ptr<Handle> handle)
    : path_(std::move(path)), handle_(std::move(handle)) {}

AbandonedJournal::~AbandonedJournal() {
    if (handle_->fd >= 0) {
        ::close(handle_->fd);
    }
}

std::vector<std::unique_ptr<AbandonedJournal>> AbandonedJournal::claimAll(const std::string& folder,
                                                                          std::error_code& error) {
    error.clear();
    std::vector<std::unique_ptr<AbandonedJournal>> claimed;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        if (errno != ENOENT) {
            error = lastError();
        }
        return claimed;
    }
    std::vector<std::string> journals;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            if (errno != 0) {
                error = lastError();
            }
            break;
        }
        const std::string name = entry->d_name;
        const std::string path = folder + "/" + name;
        if (endsWith(name, kPartSuffix)) {
            // Never completed, so no rename was made after it; unless a live run is writing it.
            if (const int fd = openLocked(path, O_RDONLY); fd >= 0) {
                ::unlink(path.c_str());
                ::close(fd);
            }
        } else if (endsWith(name, kJournalSuffix)) {
            journals.push_back(name);
        }
    }
    ::closedir(listing);
    // The names begin with the time they were written.
    std::sort(journals.begin(), journals.end());
    for (const std::string& name : journals) {
        const std::string path = folder + "/" + name;
        const int fd = openLocked(path, O_RDONLY);
        if (fd < 0) {
            continue;  // a live run holds it, or it is gone
        }
        auto handle = std::make_unique<Handle>();
        handle->fd = fd;
        claimed.push_back(
            std::unique_ptr<AbandonedJournal>(new AbandonedJournal(path, std::move(handle))));
    }
    return claimed;
}

std::string AbandonedJournal::read(std::error_code& error) const {
    error.clear();
    std::string content;
    if (::lseek(handle_->fd, 0, SEEK_SET) < 0) {
        error = lastError();
        return content;
    }
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(handle_->fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            error = lastError();
            content.clear();
            break;
        }
        if (got == 0) {
            break;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    return content;
}

std::error_code AbandonedJournal::remove() {
    if (::unlink(path_.c_str()) != 0) {
        return lastError();
    }
    const std::size_t slash = path_.rfind('/');
    return syncFolder(slash == 0 ? std::string("/") : path_.substr(0, slash));
}

std::error_code AbandonedJournal::setAside(std::string& newPath) {
    newPath = path_ + ".damaged";
    if (::rename(path_.c_str(), newPath.c_str()) != 0) {
        newPath.clear();
        return lastError();
    }
    path_ = newPath;
    return {};
}

}  // namespace platform
