#include "platform/file_renamer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "platform/posix/rename_methods.h"
#include "platform/text.h"

#ifndef RENAME_NOREPLACE
#define RENAME_NOREPLACE (1 << 0)
#endif

namespace platform {
namespace posix {
namespace {

std::error_code systemError(int code) {
    return {code, std::system_category()};
}

std::error_code lastError() {
    return systemError(errno);
}

bool isError(const std::error_code& error, int code) {
    return error.value() == code && error.category() == std::system_category();
}

// The system call directly, so that it works whether or not the C library wraps it.
int renameNoReplaceCall(int folderFd, const char* from, const char* to) {
#ifdef SYS_renameat2
    return static_cast<int>(::syscall(SYS_renameat2, folderFd, from, folderFd, to,
                                      static_cast<unsigned>(RENAME_NOREPLACE)));
#else
    errno = ENOSYS;
    return -1;
#endif
}

std::error_code renameWithFlag(int folderFd, const std::string& from, const std::string& to) {
    return renameNoReplaceCall(folderFd, from.c_str(), to.c_str()) == 0 ? std::error_code{}
                                                                        : lastError();
}

// A new hard link cannot take an existing name (EEXIST), so this never replaces. If the old name
// cannot be removed afterwards, the new link is removed again so the file is not left doubled.
std::error_code linkThenUnlink(int folderFd, const std::string& from, const std::string& to) {
    if (::linkat(folderFd, from.c_str(), folderFd, to.c_str(), 0) != 0) {
        return lastError();
    }
    if (::unlinkat(folderFd, from.c_str(), 0) != 0) {
        const std::error_code error = lastError();
        ::unlinkat(folderFd, to.c_str(), 0);
        return error;
    }
    return {};
}

// True when the folder holds an entry named exactly `to`, or when it cannot be read (then the
// caller refuses, which is the safe answer).
bool folderHoldsExactName(int folderFd, const std::string& to, int& matchesIgnoringCase) {
    matchesIgnoringCase = 0;
    const int readFd = ::openat(folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readFd < 0) {
        return true;
    }
    DIR* folder = ::fdopendir(readFd);
    if (folder == nullptr) {
        ::close(readFd);
        return true;
    }
    bool exact = false;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            exact = exact || errno != 0;
            break;
        }
        if (to == entry->d_name) {
            exact = true;
        }
        if (equalIgnoringAsciiCase(to, entry->d_name)) {
            ++matchesIgnoringCase;
        }
    }
    ::closedir(folder);
    return exact;
}

// On a file system that ignores letter case, looking up "readme.txt" finds "README.TXT" itself.
// The target then "exists" only as another spelling of the source, and renaming is a change of
// case, not a replacement. That is so when no entry bears the target's exact name and the lookup
// led to the source: the same inode, or (for file systems such as FUSE ones that give every
// looked-up name its own inode number) the source is the one entry that matches the target
// ignoring ASCII case.
bool targetIsSourceItself(int folderFd, const std::string& from, const std::string& to,
                          const struct stat& target) {
    if (from == to) {
        return false;
    }
    struct stat source {};
    if (::fstatat(folderFd, from.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    int matchesIgnoringCase = 0;
    if (folderHoldsExactName(folderFd, to, matchesIgnoringCase)) {
        return false;
    }
    const bool sameInode = source.st_dev == target.st_dev && source.st_ino == target.st_ino;
    return sameInode || (equalIgnoringAsciiCase(from, to) && matchesIgnoringCase == 1);
}

// A case-only rename where the target name is another spelling of the source: a plain rename,
// checked afterwards because some file systems take it as a no-op and keep the old spelling (the
// target name is then still taken by the file itself).
std::error_code renameCaseOnly(int folderFd, const std::string& from, const std::string& to) {
    if (::renameat(folderFd, from.c_str(), folderFd, to.c_str()) != 0) {
        return lastError();
    }
    int unused = 0;
    return folderHoldsExactName(folderFd, to, unused) ? std::error_code{} : systemError(EEXIST);
}

// Removes the entry `name` only while it is still the file `own` that we created.
void removeIfOurs(int folderFd, const std::string& name, const struct stat& own) {
    struct stat now {};
    if (::fstatat(folderFd, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_dev == own.st_dev && now.st_ino == own.st_ino) {
        ::unlinkat(folderFd, name.c_str(), 0);
    }
}

// Creates an empty file of a name that nobody else has taken (O_EXCL); -1 when it cannot.
int createOwn(int folderFd, const std::string& name, struct stat& own) {
    const int fd = ::openat(folderFd, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return -1;
    }
    if (::fstat(fd, &own) != 0) {
        ::close(fd);
        ::unlinkat(folderFd, name.c_str(), 0);
        return -1;
    }
    ::close(fd);
    return 0;
}

// Whether a plain rename on this folder's file system refuses a target name that exists, as some
// file systems do (those that follow Windows' rules). Learnt on two empty files of our own with
// hidden names that no one else uses: one is renamed onto the other. Replaces when that rename
// replaced, or when the question could not be asked.
PlainRename probePlainRename(int folderFd) {
    static std::atomic<unsigned> counter{0};
    char stem[96];
    std::snprintf(stem, sizeof stem, ".orvanta-filecase-probe-%d-%u", static_cast<int>(::getpid()),
                  counter.fetch_add(1, std::memory_order_relaxed));
    const std::string first = std::string(stem) + "-a";
    const std::string second = std::string(stem) + "-b";
    struct stat firstOwn {};
    struct stat secondOwn {};
    if (createOwn(folderFd, first, firstOwn) != 0) {
        return PlainRename::Replaces;
    }
    if (createOwn(folderFd, second, secondOwn) != 0) {
        removeIfOurs(folderFd, first, firstOwn);
        return PlainRename::Replaces;
    }
    const bool renamed = ::renameat(folderFd, first.c_str(), folderFd, second.c_str()) == 0;
    const bool refused = !renamed && errno == EEXIST;
    removeIfOurs(folderFd, second, renamed ? firstOwn : secondOwn);
    if (!renamed) {
        removeIfOurs(folderFd, first, firstOwn);
    }
    return refused ? PlainRename::Refuses : PlainRename::Replaces;
}

// The last resort, for a file system that supports neither RENAME_NOREPLACE nor hard links (FAT or
// a share through FUSE, for example); also for a source that cannot be hard-linked (a folder, or a
// file at its link limit) where RENAME_NOREPLACE is missing, and to tell a case-only rename on a
// file system that ignores case from a real clash, after a safe method answered EEXIST.
//
// Whether the target name is free is learnt by creating it, empty, with O_EXCL: that also proves
// that the file system accepts the name, which matters because fusefat removes the source before
// it finds that it cannot store a new name (too long, a character FAT forbids), so a refused plain
// rename there loses the file.
//
// A plain rename is then used only where the file system's own rename refuses an existing target
// (probed once per folder): there it never replaces. Where it would replace, no sound way exists:
// between any check and the rename another program could put a file of its own under the name,
// and the rename would replace it. The file is then refused (replaceRiskError()) rather than put
// another program's file at risk.
std::error_code checkThenRename(int folderFd, const std::string& from, const std::string& to,
                                std::atomic<PlainRename>& plainRename) {
    struct stat source {};
    if (::fstatat(folderFd, from.c_str(), &source, AT_SYMLINK_NOFOLLOW) != 0) {
        return lastError();
    }
    struct stat placeholder {};
    if (createOwn(folderFd, to, placeholder) != 0) {
        if (errno != EEXIST) {
            return lastError();
        }
        struct stat target {};
        if (::fstatat(folderFd, to.c_str(), &target, AT_SYMLINK_NOFOLLOW) == 0 &&
            targetIsSourceItself(folderFd, from, to, target)) {
            return renameCaseOnly(folderFd, from, to);
        }
        return systemError(EEXIST);
    }
    removeIfOurs(folderFd, to, placeholder);
    PlainRename known = plainRename.load(std::memory_order_relaxed);
    if (known == PlainRename::Unknown) {
        known = probePlainRename(folderFd);
        plainRename.store(known, std::memory_order_relaxed);
    }
    if (known != PlainRename::Refuses) {
        return replaceRiskError();
    }
    return ::renameat(folderFd, from.c_str(), folderFd, to.c_str()) == 0 ? std::error_code{}
                                                                         : lastError();
}

// The errors with which a kernel or file system says that it does not know RENAME_NOREPLACE. For
// a plain name in one folder, EINVAL has no other cause ("." and ".." are refused earlier).
bool flagRefused(const std::error_code& error) {
    return isError(error, EINVAL) || isError(error, ENOSYS) || isError(error, EOPNOTSUPP);
}

// The errors with which a file system says that it has no hard links: EPERM (FAT, per link(2)),
// EOPNOTSUPP and ENOSYS (FUSE and network file systems), EXDEV (file systems that treat every
// link as crossing devices). EMLINK is not among them: it concerns one file, not the file system.
bool linksRefused(const std::error_code& error) {
    return isError(error, EPERM) || isError(error, EOPNOTSUPP) || isError(error, ENOSYS) ||
           isError(error, EXDEV);
}

bool isFolder(int folderFd, const std::string& name) {
    struct stat own {};
    return ::fstatat(folderFd, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) == 0 &&
           S_ISDIR(own.st_mode);
}

// A name of an entry of this folder: not empty, not "." or "..", no "/".
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

}  // namespace

std::error_code renameWithMethod(int folderFd, RenameMethod method, const std::string& from,
                                 const std::string& to,
                                 std::atomic<PlainRename>* plainRename) noexcept {
    switch (method) {
        case RenameMethod::NoReplaceFlag:
            return renameWithFlag(folderFd, from, to);
        case RenameMethod::LinkThenUnlink:
            return linkThenUnlink(folderFd, from, to);
        case RenameMethod::CheckThenRename: {
            std::atomic<PlainRename> unknown{PlainRename::Unknown};
            return checkThenRename(folderFd, from, to, plainRename ? *plainRename : unknown);
        }
    }
    return systemError(EINVAL);
}

}  // namespace posix

struct FolderRenamer::Impl {
    int folderFd = -1;
    std::error_code openError;
    // The longest name the folder's file system takes, in bytes; -1 when it sets no limit.
    long nameMax = -1;
    // What this folder's file system supports, learnt from the first refusal, so that a run over
    // many files does not try the unsupported methods again for each.
    std::atomic<posix::RenameMethod> method{posix::RenameMethod::NoReplaceFlag};
    std::atomic<posix::PlainRename> plainRename{posix::PlainRename::Unknown};
};

FolderRenamer::FolderRenamer(const std::string& folderPath) : impl_(std::make_unique<Impl>()) {
    impl_->folderFd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (impl_->folderFd < 0 && errno == EACCES) {
        // A folder we may not list can still allow renames (write and search permission).
        impl_->folderFd = ::open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (impl_->folderFd < 0) {
        impl_->openError = posix::lastError();
    } else {
        impl_->nameMax = ::fpathconf(impl_->folderFd, _PC_NAME_MAX);
    }
}

FolderRenamer::~FolderRenamer() {
    if (impl_->folderFd >= 0) {
        ::close(impl_->folderFd);
    }
}

std::error_code FolderRenamer::openError() const noexcept {
    return impl_->openError;
}

FileIdentity FolderRenamer::folderIdentity() const noexcept {
    struct stat own {};
    if (impl_->folderFd < 0 || ::fstat(impl_->folderFd, &own) != 0) {
        return {};
    }
    return {static_cast<std::uint64_t>(own.st_dev), static_cast<std::uint64_t>(own.st_ino)};
}

std::optional<FileIdentity> FolderRenamer::identityOf(const std::string& name,
                                                      std::error_code& error) const noexcept {
    error.clear();
    if (impl_->folderFd < 0) {
        error = impl_->openError;
        return std::nullopt;
    }
    if (!posix::isPlainName(name)) {
        error = posix::systemError(EINVAL);
        return std::nullopt;
    }
    struct stat own {};
    if (::fstatat(impl_->folderFd, name.c_str(), &own, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            error = posix::lastError();
        }
        return std::nullopt;
    }
    return FileIdentity{static_cast<std::uint64_t>(own.st_dev),
                        static_cast<std::uint64_t>(own.st_ino)};
}

std::vector<std::string> FolderRenamer::listNames(std::error_code& error) const {
    error.clear();
    if (impl_->folderFd < 0) {
        error = impl_->openError;
        return {};
    }
    // A folder that was removed meanwhile reads as empty; that is no listing of its files.
    struct stat own {};
    if (::fstat(impl_->folderFd, &own) != 0) {
        error = posix::lastError();
        return {};
    }
    if (own.st_nlink == 0) {
        error = posix::systemError(ENOENT);
        return {};
    }
    // A descriptor of its own, so that reading does not move the renamer's descriptor.
    const int readFd = ::openat(impl_->folderFd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (readFd < 0) {
        error = posix::lastError();
        return {};
    }
    DIR* folder = ::fdopendir(readFd);
    if (folder == nullptr) {
        error = posix::lastError();
        ::close(readFd);
        return {};
    }
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            if (errno != 0) {
                error = posix::lastError();
                names.clear();
            }
            break;
        }
        const std::string_view name(entry->d_name);
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    ::closedir(folder);
    return names;
}

std::error_code FolderRenamer::renameNoReplace(const std::string& from,
                                               const std::string& to) const noexcept {
    using posix::RenameMethod;
    if (impl_->folderFd < 0) {
        return impl_->openError;
    }
    if (!posix::isPlainName(from) || !posix::isPlainName(to)) {
        return posix::systemError(EINVAL);
    }
    // Refused before any call: some file systems (fusefat) lose the file when asked for a name
    // they cannot store.
    if (impl_->nameMax > 0 && to.size() > static_cast<std::size_t>(impl_->nameMax)) {
        return posix::systemError(ENAMETOOLONG);
    }
    const int fd = impl_->folderFd;
    for (;;) {
        const RenameMethod method = impl_->method.load(std::memory_order_relaxed);
        const std::error_code error =
            posix::renameWithMethod(fd, method, from, to, &impl_->plainRename);
        if (method == RenameMethod::NoReplaceFlag && posix::flagRefused(error)) {
            impl_->method.store(RenameMethod::LinkThenUnlink, std::memory_order_relaxed);
            continue;
        }
        if (method == RenameMethod::LinkThenUnlink) {
            // A folder cannot be hard-linked anywhere (EPERM); that says nothing of the file
            // system.
            const bool sourceIsFolder = posix::isError(error, EPERM) && posix::isFolder(fd, from);
            if (posix::linksRefused(error) && !sourceIsFolder) {
                impl_->method.store(RenameMethod::CheckThenRename, std::memory_order_relaxed);
                continue;
            }
            if (sourceIsFolder || posix::isError(error, EMLINK)) {
                return posix::renameWithMethod(fd, RenameMethod::CheckThenRename, from, to,
                                               &impl_->plainRename);
            }
        }
        // A file system that ignores case reports a case-only rename as a clash with the source
        // itself; the last resort tells that apart from a real clash.
        if (method != RenameMethod::CheckThenRename && posix::isError(error, EEXIST) &&
            from != to && equalIgnoringAsciiCase(from, to)) {
            return posix::renameWithMethod(fd, RenameMethod::CheckThenRename, from, to,
                                           &impl_->plainRename);
        }
        return error;
    }
}

}  // namespace platform
