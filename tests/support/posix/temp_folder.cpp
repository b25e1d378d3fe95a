/*
 * Gives a test its own folder on a POSIX system: the constructor makes a uniquely named folder
 * with mkdtemp under $TMPDIR, /tmp or a given parent, and the destructor deletes it with
 * everything in it. The helpers create, check, read and list entries by joining a name to that
 * folder's path. Failures surface as exceptions, and those that come from system calls carry
 * errno.
 */
#include "support/temp_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace testsupport {
namespace {

std::string makeUniqueFolder(const std::string& parent) {
    // mkdtemp replaces the six trailing X characters in place, so it must be given the string's
    // own writable buffer; the result looks like /tmp/filecase-test-a1B2c3.
    std::string pattern = parent + "/filecase-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp in " + parent);
    }
    return pattern;
}

std::string defaultParent() {
    const char* tmp = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, since "" would place the folder at /filecase-test-XXXXXX in
    // the root.
    return (tmp != nullptr && *tmp != '\0') ? tmp : "/tmp";
}

// Turns a nonzero result from a call that returns 0 on success, such as mkdir or symlink, into a
// system_error that carries errno.
void check(int result, const std::string& what) {
    if (result != 0) {
        throw std::system_error(errno, std::generic_category(), what);
    }
}

}  // namespace

TempFolder::TempFolder() : TempFolder(defaultParent()) {}

TempFolder::TempFolder(const std::string& parent) : path_(makeUniqueFolder(parent)) {}

TempFolder::~TempFolder() {
    std::error_code ignored;
    // A test may have made the folder read-only; give the owner write access back first.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    // Errors land in `ignored` rather than being thrown, because a throwing destructor would end
    // the test program.
    std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::pathOf(const std::string& name) const {
    return path_ + "/" + name;
}

void TempFolder::writeFile(const std::string& name) const {
    writeFile(name, name);
}

void TempFolder::writeFile(const std::string& name, const std::string& content) const {
    // O_EXCL makes creating an existing name fail instead of overwriting it; O_CLOEXEC keeps the
    // descriptor out of programs that the tests start.
    const int fd = ::open(pathOf(name).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        throw std::system_error(errno, std::generic_category(), "create " + name);
    }
    const auto written = ::write(fd, content.data(), content.size());
    ::close(fd);
    // The file is written with a single write call; any other count, including -1 on error, is
    // reported as a short write, and only after the descriptor is closed. Empty content writes 0
    // bytes and passes.
    if (written != static_cast<ssize_t>(content.size())) {
        throw std::runtime_error("short write to " + name);
    }
}

void TempFolder::makeFolder(const std::string& name) const {
    check(::mkdir(pathOf(name).c_str(), 0755), "mkdir " + name);
}

void TempFolder::makeSymlink(const std::string& name, const std::string& target) const {
    check(::symlink(target.c_str(), pathOf(name).c_str()), "symlink " + name);
}

bool TempFolder::exists(const std::string& name) const {
    struct stat info {};
    // Any lstat failure, not only a missing name, reads as absent.
    return ::lstat(pathOf(name).c_str(), &info) == 0;
}

std::string TempFolder::readFile(const std::string& name) const {
    // Binary mode returns the bytes unchanged.
    std::ifstream in(pathOf(name), std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + name);
    }
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::vector<std::string> TempFolder::entries() const {
    std::vector<std::string> names;
    DIR* dir = ::opendir(path_.c_str());
    if (dir == nullptr) {
        throw std::system_error(errno, std::generic_category(), "opendir " + path_);
    }
    // readdir returns null once no entries remain.
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    }
    ::closedir(dir);
    // readdir order depends on the file system, so sorting makes results comparable between runs.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace testsupport
