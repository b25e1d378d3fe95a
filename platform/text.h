#pragma once

#include <cstddef>
#include <string_view>

// Byte-level text rules that every system shares: how long a UTF-8 sequence is, the one ASCII
// case fold (A-Z and a-z only, every other byte as it is), and hexadecimal digits.
namespace platform {

// Length of the well-formed UTF-8 sequence that starts at `pos` (which must be inside `text`), or 0
// when the byte there does not begin one (a stray continuation byte, an overlong form, a
// surrogate, a code point above U+10FFFF, or a sequence cut short).
std::size_t validUtf8SequenceLength(std::string_view text, std::size_t pos) noexcept;

// A-Z to a-z; every other byte stays.
constexpr char asciiLower(char c) noexcept {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// a-z to A-Z; every other byte stays.
constexpr char asciiUpper(char c) noexcept {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The value of a hexadecimal digit (0-9, a-f, A-F), or -1 for any other byte.
constexpr int hexDigitValue(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Whether two texts are equal once their ASCII letters are folded to one case.
constexpr bool equalIgnoringAsciiCase(std::string_view left, std::string_view right) noexcept {
    if (left.size() != right.size()) {
        return false;
    }
    for (std::size_t i = 0; i < left.size(); ++i) {
        if (asciiLower(left[i]) != asciiLower(right[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace platform
