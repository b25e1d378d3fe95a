#include "platform/folder_listing.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "platform/folder_listing_backend.h"
#include "platform/text.h"

// The order of the listings, the same on every system; the listing itself is in the backend.
namespace platform {
namespace {

constexpr unsigned char foldAscii(char c) noexcept {
    return static_cast<unsigned char>(asciiLower(c));
}

}  // namespace

// The folded form of every name is built once into one shared buffer, with its first eight folded
// bytes packed into an integer, so that most comparisons are a single integer compare and the rest
// one memcmp; no allocation per name.
void sortCaseInsensitive(std::vector<RawName>& names, std::vector<FileIdentity>* identities) {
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
            const unsigned char f = foldAscii(name[j]);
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
    if (identities != nullptr && identities->size() == keys.size()) {
        std::vector<FileIdentity> sortedIdentities;
        sortedIdentities.reserve(keys.size());
        for (const Key& key : keys) {
            sortedIdentities.push_back((*identities)[key.index]);
        }
        *identities = std::move(sortedIdentities);
    }
}

FolderEntries listFolderEntries(const std::string& folderPath, std::error_code& error) {
    FolderEntries entries = readFolderEntries(folderPath, true, true, error);
    sortCaseInsensitive(entries.files, &entries.fileIdentities);
    sortCaseInsensitive(entries.subfolders);
    return entries;
}

std::vector<RawName> listFolderFiles(const std::string& folderPath, std::error_code& error) {
    std::vector<RawName> files = readFolderEntries(folderPath, true, false, error).files;
    sortCaseInsensitive(files);
    return files;
}

std::vector<RawName> listSubfolders(const std::string& folderPath, std::error_code& error) {
    std::vector<RawName> subfolders = readFolderEntries(folderPath, false, true, error).subfolders;
    sortCaseInsensitive(subfolders);
    return subfolders;
}

LimitedFileListing listFolderFilesUpTo(const std::string& folderPath, std::size_t limit,
                                       std::error_code& error) {
    FolderEntries entries = readFolderEntries(folderPath, true, false, error);
    sortCaseInsensitive(entries.files, &entries.fileIdentities);
    LimitedFileListing listing;
    listing.names = std::move(entries.files);
    listing.identities = std::move(entries.fileIdentities);
    listing.folder = entries.folder;
    listing.total = listing.names.size();
    if (listing.names.size() > limit) {
        listing.names.resize(limit);
        listing.identities.resize(limit);
    }
    return listing;
}

bool lessCaseInsensitive(std::string_view left, std::string_view right) noexcept {
    const std::size_t common = std::min(left.size(), right.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char l = foldAscii(left[i]);
        const unsigned char r = foldAscii(right[i]);
        if (l != r) {
            return l < r;
        }
    }
    if (left.size() != right.size()) {
        return left.size() < right.size();
    }
    return left < right;
}

}  // namespace platform
