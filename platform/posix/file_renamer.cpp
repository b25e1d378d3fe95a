#include "platform/file_renamer.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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

// The last resort, the one place where a plain rename is used. FolderRenamer comes here only where
// nothing else works: on a file system that supports neither RENAME_NOREPLACE nor hard links (FAT
// through FUSE, for example); for a source that cannot be hard-linked (a folder, or a file at its
// link limit) where RENAME_NOREPLACE is missing; and to tell a case-only rename on a file system
// that ignores case from a real clash, after a safe method answered EEXIST.
//
// The check that the target does not exist is made by creating it, empty, with O_EXCL: that
// reserves the name, and proves that the file system accepts it. The second matters: fusefat
// removes the source before it finds that it cannot store the new name (too long, a character FAT
// forbids), so a refused plain rename there loses the file. The plain rename then replaces the
// empty placeholder.
//
// It leaves a race: between the creation and the rename, another process can remove the
// placeholder and put a file of its own under the name, and the rename then replaces that file.
// Nothing in POSIX closes that window on such a file system; it is short, and the methods without
// a window are always tried first.
std::error_code checkThenRename(int folderFd, const std::string& from, const std::string& to) {
    const int placeholderFd =
        ::openat(folderFd, to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (placeholderFd < 0) {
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
    struct stat placeholder {};
    const bool known = ::fstat(placeholderFd, &placeholder) == 0;
    ::close(placeholderFd);
    if (::renameat(folderFd, from.c_str(), folderFd, to.c_str()) == 0) {
        return {};
    }
    const int code = errno;
    // Remove the placeholder, but only if the name still holds it.
    struct stat now {};
    if (known && ::fstatat(folderFd, to.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_dev == placeholder.st_dev && now.st_ino == placeholder.st_ino && now.st_size == 0) {
        ::unlinkat(folderFd, to.c_str(), 0);
        // A file system that refuses to rename onto any existing name never replaces, so there the
        // plain rename is safe once the placeholder is gone.
        if (code == EEXIST && ::renameat(folderFd, from.c_str(), folderFd, to.c_str()) == 0) {
            return {};
        }
    }
    return systemError(code);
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
                                 const std::string& to) noexcept {
    switch (method) {
        case RenameMethod::NoReplaceFlag:
            return renameWithFlag(folderFd, from, to);
        case RenameMethod::LinkThenUnlink:
            return linkThenUnlink(folderFd, from, to);
        case RenameMethod::CheckThenRename:
            return checkThenRename(folderFd, from, to);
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
        const std::error_code error = posix::renameWithMethod(fd, method, from, to);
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
                return posix::renameWithMethod(fd, RenameMethod::CheckThenRename, from, to);
            }
        }
        // A file system that ignores case reports a case-only rename as a clash with the source
        // itself; the last resort tells that apart from a real clash.
        if (method != RenameMethod::CheckThenRename && posix::isError(error, EEXIST) &&
            from != to && equalIgnoringAsciiCase(from, to)) {
            return posix::renameWithMethod(fd, RenameMethod::CheckThenRename, from, to);
        }
        return error;
    }
}

}  // namespace platform
