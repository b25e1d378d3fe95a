/*
 * Takes absolute paths apart, cleans them and joins them by text alone, using the root from rootOf
 * and the separator from pathSeparator. namesBelowRoot and normalizePath both scan from just past
 * the root, so the root is never split or removed, while parentFolder and joinPath build on the
 * root and on folderPrefix.
 */
#include "platform/paths.h"

// The parts of the path rules that follow from the backend's separator and root alone.
namespace platform {

std::vector<std::string> namesBelowRoot(std::string_view absolutePath) {
    std::vector<std::string> names;
    const std::string root = rootOf(absolutePath);
    std::size_t pos = root.size();
    // Empty pieces from doubled or trailing separators are skipped: with '/', "/a//b/" gives
    // {"a","b"}.
    while (pos < absolutePath.size()) {
        const std::size_t end =
            std::min(absolutePath.find(pathSeparator(), pos), absolutePath.size());
        if (end > pos) {
            names.emplace_back(absolutePath.substr(pos, end - pos));
        }
        pos = end + 1;
    }
    return names;
}

std::string normalizePath(std::string_view absolutePath) {
    std::vector<std::string> kept;
    const std::string root = rootOf(absolutePath);
    std::size_t pos = root.size();
    // The "<=" lets the piece after the last separator be handled; at the end it is empty and
    // dropped.
    while (pos <= absolutePath.size()) {
        std::size_t end = absolutePath.size();
        for (std::size_t i = pos; i < absolutePath.size(); ++i) {
            // '/' splits here too, so on Windows a path with mixed separators is cleaned all the
            // same.
            if (absolutePath[i] == pathSeparator() || absolutePath[i] == '/') {
                end = i;
                break;
            }
        }
        const std::string_view part = absolutePath.substr(pos, end - pos);
        // With '/', "/a/./b/../c" keeps a, then b, drops b at "..", keeps c, and gives "/a/c";
        // "/.." gives just "/".
        if (part == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            kept.emplace_back(part);
        }
        pos = end + 1;
    }
    std::string out = root;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) {
            out += pathSeparator();
        }
        out += kept[i];
    }
    return out;
}

std::string parentFolder(std::string_view absolutePath) {
    const std::string root = rootOf(absolutePath);
    const std::size_t separator = absolutePath.rfind(pathSeparator());
    // A separator inside the root, as in "/a" (found at 0, root length 1), means the parent is the
    // root.
    if (separator == std::string_view::npos || separator < root.size()) {
        return root;
    }
    return std::string(absolutePath.substr(0, separator));
}

std::string folderPrefix(std::string_view folder) {
    std::string prefix(folder);
    // An empty folder gives the separator alone.
    if (prefix.empty() || prefix.back() != pathSeparator()) {
        prefix.push_back(pathSeparator());
    }
    return prefix;
}

std::string joinPath(std::string_view folder, std::string_view name) {
    return folderPrefix(folder).append(name);
}

}  // namespace platform
