/*
 * Windows path rules for the rest of the program: the backslash separator, which paths count as
 * absolute and what their root is, and drive text made printable for messages.
 */
#include "platform/paths.h"

#include "platform/case_mapping.h"
#include "platform/text.h"

namespace platform {
namespace {

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

bool isDriveLetter(char c) {
    return asciiLower(c) >= 'a' && asciiLower(c) <= 'z';
}

}  // namespace

char pathSeparator() noexcept {
    return '\\';
}

// Only a drive root or a server-and-share root counts, so "\dir" and "C:dir" are relative here.
bool isAbsolutePath(std::string_view path) {
    return !rootOf(path).empty();
}

// "X:\" for a drive path (the letter as written); "\\server\share\" for a network path, whose
// share is part of its root; the separators of the root always backslashes.
std::string rootOf(std::string_view path) {
    if (path.size() >= 3 && isDriveLetter(path[0]) && path[1] == ':' && isSeparator(path[2])) {
        return {path[0], ':', '\\'};
    }
    if (path.size() >= 3 && isSeparator(path[0]) && isSeparator(path[1]) && !isSeparator(path[2])) {
        std::size_t server = 2;
        while (server < path.size() && !isSeparator(path[server])) {
            ++server;
        }
        std::size_t share = server + 1;
        while (share < path.size() && !isSeparator(path[share])) {
            ++share;
        }
        // If nothing separates the server from what follows, or the share is empty ("\\srv\" or
        // "\\srv\\x"), there is no root. "//srv/share/x" gives "\\srv\share\".
        if (server >= path.size() || share == server + 1) {
            return {};
        }
        return "\\\\" + std::string(path.substr(2, server - 2)) + "\\" +
               std::string(path.substr(server + 1, share - server - 1)) + "\\";
    }
    return {};
}

std::string driveTextForMessage(std::string_view driveText) {
    std::string shown;
    std::size_t pos = 0;
    // Each run of valid UTF-8 is upper-cased as a whole. A byte that starts no valid sequence is
    // copied unchanged, one byte at a time, so invalid text can still be shown.
    while (pos < driveText.size()) {
        std::size_t valid = pos;
        while (valid < driveText.size()) {
            const std::size_t length = validUtf8SequenceLength(driveText, valid);
            if (length == 0) {
                break;
            }
            valid += length;
        }
        if (valid > pos) {
            appendCaseMapped(shown, driveText.substr(pos, valid - pos), CaseDirection::Upper);
            pos = valid;
        } else {
            shown.push_back(driveText[pos]);
            ++pos;
        }
    }
    return shown;
}

}  // namespace platform
