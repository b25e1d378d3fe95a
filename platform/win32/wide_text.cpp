/*
 * Converts between the program's byte strings and UTF-16 text: well-formed WTF-8 converts exactly,
 * and other text keeps its valid sequences while each bad byte becomes U+FFFD.
 */
#include "platform/wide_text.h"

#include <optional>

#include "platform/win32/wide_names.h"

namespace platform {

std::wstring wideText(std::string_view text) {
    if (const std::optional<std::wstring> wide = win32::fromWtf8(text)) {
        return *wide;
    }
    // Not WTF-8: decode what is valid, one replacement character per bad byte.
    std::wstring out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t length = 1;
        // Tries prefixes of one to four bytes; if none converts, the first byte is bad. For
        // example, "A\xff" gives A, then U+FFFD.
        while (length <= 4 && pos + length <= text.size() &&
               !win32::fromWtf8(text.substr(pos, length))) {
            ++length;
        }
        if (length <= 4 && pos + length <= text.size()) {
            out += *win32::fromWtf8(text.substr(pos, length));
            pos += length;
        } else {
            out += L'\uFFFD';
            ++pos;
        }
    }
    return out;
}

std::string narrowText(std::wstring_view text) {
    return win32::toWtf8(text);
}

}  // namespace platform
