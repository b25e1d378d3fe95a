#include "platform/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <utility>

namespace platform {
namespace {

constexpr unsigned char foldAscii(unsigned char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

std::error_code lastError() {
    return {errno, std::system_category()};
}

enum class EntryKind { File, Folder, Gone };

// What an entry is once symbolic links are followed. d_type answers for most file systems without
// a system call; only links and file systems that leave d_type unknown need a stat.
EntryKind kindOf(int folderFd, const dirent& entry) {
    switch (entry.d_type) {
        case DT_DIR:
            return EntryKind::Folder;
        case DT_LNK:
        case DT_UNKNOWN:
            break;
        default:
            return EntryKind::File;
    }
    struct stat followed {};
    if (::fstatat(folderFd, entry.d_name, &followed, 0) == 0) {
        return S_ISDIR(followed.st_mode) ? EntryKind::Folder : EntryKind::File;
    }
    if (entry.d_type == DT_LNK) {
        return EntryKind::File;  // a dangling link (or a loop) is shown as a file
    }
    // d_type unknown and following failed: a dangling link is a file; an entry that vanished since
    // readdir returned it is left out.
    struct stat own {};
    return ::fstatat(folderFd, entry.d_name, &own, AT_SYMLINK_NOFOLLOW) == 0 ? EntryKind::File
                                                                             : EntryKind::Gone;
}

// Sorts `names` in the order of lessCaseInsensitive. The folded form of every name is built once
// into one shared buffer, with its first eight folded bytes packed into an integer, so that most
// comparisons are a single integer compare and the rest one memcmp; no allocation per name.
void sortCaseInsensitive(std::vector<RawName>& names) {
    struct Key {
        std::uint64_t prefix;
        std::uint32_t offset;
        std::uint32_t length;
        std::uint32_t index;
    };
    std::size_t total = 0;
    for (const RawName& name : names) {
        total += name.size();
    }
    std::string folded(total, '\0');
    std::vector<Key> keys;
    keys.reserve(names.size());
    std::size_t offset = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const RawName& name = names[i];
        std::uint64_t prefix = 0;
        for (std::size_t j = 0; j < name.size(); ++j) {
            const unsigned char f = foldAscii(static_cast<unsigned char>(name[j]));
            folded[offset + j] = static_cast<char>(f);
            if (j < 8) {
                prefix |= std::uint64_t{f} << (56 - 8 * j);
            }
        }
        // Names hold no NUL byte, so the zero padding of a short name sorts it before longer
        // names with the same beginning, as the byte comparison does.
        keys.push_back({prefix, static_cast<std::uint32_t>(offset),
                        static_cast<std::uint32_t>(name.size()), static_cast<std::uint32_t>(i)});
        offset += name.size();
    }
    const char* base = folded.data();
    std::sort(keys.begin(), keys.end(), [&](const Key& left, const Key& right) {
        if (left.prefix != right.prefix) {
            return left.prefix < right.prefix;
        }
        const int order = std::memcmp(base + left.offset, base + right.offset,
                                      std::min(left.length, right.length));
        if (order != 0) {
            return order < 0;
        }
        if (left.length != right.length) {
            return left.length < right.length;
        }
        return names[left.index] < names[right.index];
    });
    std::vector<RawName> sorted;
    sorted.reserve(names.size());
    for (const Key& key : keys) {
        sorted.push_back(std::move(names[key.index]));
    }
    names = std::move(sorted);
}

std::vector<RawName> listEntries(const std::string& folderPath, EntryKind wanted,
                                 std::error_code& error) {
    error.clear();
    const int folderFd = ::open(folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0) {
        error = lastError();
        return {};
    }
    DIR* folder = ::fdopendir(folderFd);
    if (folder == nullptr) {
        error = lastError();
        ::close(folderFd);
        return {};
    }
    std::vector<RawName> names;
    for (;;) {
        errno = 0;
        const dirent* entry = ::readdir(folder);
        if (entry == nullptr) {
            if (errno != 0) {
                error = lastError();
                names.clear();
            }
            break;
        }
        // Hidden names begin with "."; so do "." and "..".
        if (entry->d_name[0] == '.') {
            continue;
        }
        if (kindOf(folderFd, *entry) == wanted) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(folder);  // closes folderFd too
    if (!error) {
        sortCaseInsensitive(names);
    }
    return names;
}

}  // namespace

std::vector<RawName> listFolderFiles(const std::string& folderPath, std::error_code& error) {
    return listEntries(folderPath, EntryKind::File, error);
}

std::vector<RawName> listSubfolders(const std::string& folderPath, std::error_code& error) {
    return listEntries(folderPath, EntryKind::Folder, error);
}

bool lessCaseInsensitive(std::string_view left, std::string_view right) noexcept {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char l = foldAscii(static_cast<unsigned char>(left[i]));
        const unsigned char r = foldAscii(static_cast<unsigned char>(right[i]));
        if (l != r) {
            return l < r;
        }
    }
    if (left.size() != right.size()) {
        return left.size() < right.size();
    }
    return left < right;
}

char pathSeparator() noexcept {
    return '/';
}

}  // namespace platform
