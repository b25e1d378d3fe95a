/*
 * Converts between the UTF-16 that Windows stores and the WTF-8 byte strings the program keeps,
 * and builds the wide path forms that the system's wide calls take. toWtf8 joins each valid
 * surrogate pair into one code point and writes a lone surrogate as its own three bytes, using
 * appendCodePoint. fromWtf8 walks the bytes through decodeOne and rejects malformed input and a
 * high surrogate written separately just before a low one. It splits code points above U+FFFF back
 * into pairs. widePath makes the path absolute with GetFullPathNameW and adds the "\\?\" prefix
 * only when the path is long; extendedPath always builds the prefixed form, resolves "." and ".."
 * itself, and relies on widePath when the path has no drive or share root.
 */
#include "platform/win32/wide_names.h"

#include <windows.h>

#include <cstdint>

namespace platform::win32 {
namespace {

bool isHighSurrogate(std::uint32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(std::uint32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Writes the UTF-8 byte layout chosen by range, and a surrogate takes the three-byte branch. For
// example, U+00E9 gives 0xC0|3 = C3 and 0x80|0x29 = A9, and U+D800 gives ED A0 80.
void appendCodePoint(std::string& out, std::uint32_t codePoint) {
    // Masking to the low 8 bits keeps the narrowing to char well defined for every shifted value.
    const auto byte = [](std::uint32_t value) { return static_cast<char>(value & 0xFF); };
    if (codePoint < 0x80) {
        out.push_back(byte(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(byte(0xC0 | (codePoint >> 6)));
        out.push_back(byte(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < 0x10000) {
        out.push_back(byte(0xE0 | (codePoint >> 12)));
        out.push_back(byte(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(byte(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(byte(0xF0 | (codePoint >> 18)));
        out.push_back(byte(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(byte(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(byte(0x80 | (codePoint & 0x3F)));
    }
}

// Decodes one generalised UTF-8 sequence at `pos` (surrogates allowed); 0 on failure.
std::size_t decodeOne(std::string_view bytes, std::size_t pos, std::uint32_t& codePoint) {
    // The caller must pass pos < bytes.size(), because the lead byte is read without a check.
    const auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(pos);
    std::size_t length = 0;
    std::uint32_t minimum = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    // Lead bytes C0 and C1 are refused, because they could only start overlong two-byte forms;
    // leads above F4 are refused, because they would only start values above U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        minimum = 0x80;
        codePoint = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        minimum = 0x800;
        codePoint = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        minimum = 0x10000;
        codePoint = lead & 0x07u;
    } else {
        return 0;
    }
    // The length is checked before any continuation byte is read, so a sequence cut off at the end
    // fails instead of reading past the view.
    if (bytes.size() - pos < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = at(pos + i);
        // Each continuation byte must have the form 10xxxxxx.
        if ((next & 0xC0) != 0x80) {
            return 0;
        }
        codePoint = (codePoint << 6) | (next & 0x3Fu);
    }
    // The minimum check catches overlong three- and four-byte forms, for example E0 80 80, which
    // decodes to 0. The upper bound catches F4 90 80 80, which decodes to 0x110000.
    if (codePoint < minimum || codePoint > 0x10FFFF) {
        return 0;
    }
    return length;
}

}  // namespace

std::string toWtf8(std::wstring_view wide) {
    std::string out;
    // Each UTF-16 unit yields at most three bytes, and a pair of units yields four, so this size
    // is never too small.
    out.reserve(wide.size() * 3);
    for (std::size_t i = 0; i < wide.size(); ++i) {
        // The unit is read as unsigned 16 bits, so a signed or wider wchar_t cannot sign-extend
        // it.
        const std::uint32_t unit = static_cast<std::uint16_t>(wide[i]);
        if (isHighSurrogate(unit) && i + 1 < wide.size() &&
            isLowSurrogate(static_cast<std::uint16_t>(wide[i + 1]))) {
            const std::uint32_t low = static_cast<std::uint16_t>(wide[i + 1]);
            // For example, the pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            appendCodePoint(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
            ++i;
        } else {
            appendCodePoint(out, unit);  // a lone surrogate keeps its own three bytes
        }
    }
    return out;
}

std::optional<std::wstring> fromWtf8(std::string_view bytes) {
    std::wstring wide;
    // Each byte yields at most one unit, and four bytes yield two, so this reserve always covers
    // the result.
    wide.reserve(bytes.size());
    bool previousWasHigh = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::uint32_t codePoint = 0;
        const std::size_t length = decodeOne(bytes, pos, codePoint);
        if (length == 0) {
            return std::nullopt;
        }
        // toWtf8 writes such a pair only as four bytes. Refusing the six-byte spelling keeps each
        // UTF-16 string tied to exactly one byte form.
        if (isLowSurrogate(codePoint) && previousWasHigh) {
            return std::nullopt;
        }
        // Any code point that is not a high surrogate, including a four-byte one, clears the flag.
        previousWasHigh = isHighSurrogate(codePoint);
        if (codePoint >= 0x10000) {
            // For example, 0x1F600 - 0x10000 = 0xF600, which gives 0xD800 + 0x3D = D83D and 0xDC00
            // + 0x200 = DE00.
            codePoint -= 0x10000;
            wide.push_back(static_cast<wchar_t>(0xD800 + (codePoint >> 10)));
            wide.push_back(static_cast<wchar_t>(0xDC00 + (codePoint & 0x3FF)));
        } else {
            wide.push_back(static_cast<wchar_t>(codePoint));
        }
        pos += length;
    }
    return wide;
}

std::optional<std::wstring> widePath(std::string_view path) {
    std::optional<std::wstring> wide = fromWtf8(path);
    // Invalid or empty input is returned as it is: nothing, or an empty string.
    if (!wide || wide->empty()) {
        return wide;
    }
    // rfind with a start of 0 tests for the prefix only.
    if (wide->rfind(L"\\\\?\\", 0) == 0) {
        return wide;  // already in the form that the system takes as it stands
    }
    // With a zero-length buffer, the call returns the size it needs, terminator included.
    const DWORD needed = GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
    if (needed == 0) {
        return wide;  // let the call that uses it report what is wrong
    }
    std::wstring full(needed, L'\0');
    const DWORD written = GetFullPathNameW(wide->c_str(), needed, full.data(), nullptr);
    // A result of needed or more means the buffer was too small, as when the current folder
    // changed between the two calls. Every failure falls back to the converted path.
    if (written == 0 || written >= needed) {
        return wide;
    }
    full.resize(written);
    // A result shorter than MAX_PATH - 12 units is returned without a prefix.
    if (full.size() < MAX_PATH - 12) {
        return full;
    }
    // For example, \\srv\sh\dir becomes \\?\UNC\srv\sh\dir.
    if (full.rfind(L"\\\\", 0) == 0) {
        return L"\\\\?\\UNC\\" + full.substr(2);  // \\server\share\...
    }
    return L"\\\\?\\" + full;
}

std::optional<std::wstring> extendedPath(std::string_view path) {
    std::optional<std::wstring> wide = fromWtf8(path);
    if (!wide || wide->empty() || wide->rfind(L"\\\\?\\", 0) == 0) {
        return wide;
    }
    // Slashes are turned into backslashes here, because the prefixed form built below is taken
    // literally.
    for (wchar_t& unit : *wide) {
        if (unit == L'/') {
            unit = L'\\';
        }
    }
    // The root: "C:" or "\\server\share". A path that has neither is made absolute by the system
    // first (its last name may then lose a trailing dot; relative paths are not the program's).
    std::wstring text = *wide;
    // A colon must be followed by a backslash, so "D:" and "D:sub" count as drive-relative and go
    // through widePath.
    const auto isDriveRoot = [](const std::wstring& t) {
        return t.size() >= 3 && t[1] == L':' && t[2] == L'\\';
    };
    const auto isShare = [](const std::wstring& t) {
        // Paths starting \\. or \\? are device or prefixed forms, not shares.
        return t.size() > 2 && t[0] == L'\\' && t[1] == L'\\' && t[2] != L'.' && t[2] != L'?';
    };
    if (!isDriveRoot(text) && !isShare(text)) {
        // The original bytes go to widePath, whose system call handles slashes itself. A long path
        // comes back already prefixed, matches neither root, and is returned unchanged.
        const std::optional<std::wstring> full = widePath(path);
        if (!full || (!isDriveRoot(*full) && !isShare(*full))) {
            return full;
        }
        text = *full;
    }
    std::wstring out;
    std::size_t rest = 0;
    if (isDriveRoot(text)) {
        // For example, C:\Photos gives the root \\?\C: and leaves the names from index 3 onward.
        out = L"\\\\?\\" + text.substr(0, 2);
        rest = 3;
    } else {
        // \\server\share: both names belong to the root.
        std::size_t end = text.find(L'\\', 2);
        // The second backslash ends the share name. For \\srv\sh\d, end is first 5, then 8, so the
        // root is \\?\UNC\srv\sh. If either backslash is missing, the root takes the whole text.
        end = end == std::wstring::npos ? text.size() : text.find(L'\\', end + 1);
        end = end == std::wstring::npos ? text.size() : end;
        out = L"\\\\?\\UNC\\" + text.substr(2, end - 2);
        rest = end;
    }
    // ".." never cuts below this length, so C:\..\x gives \\?\C:\x.
    const std::size_t rootLength = out.size();
    // The names below the root as they are, but "." and "..", which only the system's path
    // rules resolve, resolved here: the "\\?\" form takes every name literally.
    while (rest < text.size()) {
        std::size_t end = text.find(L'\\', rest);
        if (end == std::wstring::npos) {
            end = text.size();
        }
        const std::wstring_view name(text.data() + rest, end - rest);
        if (name == L"..") {
            const std::size_t last = out.rfind(L'\\');
            if (last != std::wstring::npos && last >= rootLength) {
                out.resize(last);
            }
        } else if (!name.empty() && name != L".") {
            out += L'\\';
            out += name;
        }
        // When end equals the size, rest passes it and the loop ends.
        rest = end + 1;
    }
    if (out.size() == rootLength) {
        out += L'\\';  // the root itself
    }
    return out;
}

}  // namespace platform::win32
