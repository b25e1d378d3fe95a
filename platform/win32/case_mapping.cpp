#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/case_mapping.h"

namespace platform {
namespace {

// The system's case service (LCMapStringEx) maps one UTF-16 unit to one, which is Unicode's
// simple case mapping. The full mapping lets a few characters grow; those are the unconditional
// entries of Unicode's SpecialCasing.txt, applied here before the system maps the rest, so that
// Windows gives the same names as the other systems.
struct Expansion {
    char32_t from;
    char32_t to[3];
};

constexpr Expansion kLowerExpansions[] = {
    {0x0130, {0x0069, 0x0307}},  // capital I with dot above: i + combining dot
    // Title-case digraphs, which some versions of the service leave alone.
    {0x01C5, {0x01C6}},
    {0x01C8, {0x01C9}},
    {0x01CB, {0x01CC}},
    {0x01F2, {0x01F3}},
};

constexpr Expansion kUpperExpansions[] = {
    // Simple mappings onto ASCII letters and of title-case digraphs, which some versions of the
    // service leave alone.
    {0x0131, {0x0049}},  // dotless i
    {0x017F, {0x0053}},  // long s
    {0x01C5, {0x01C4}},
    {0x01C8, {0x01C7}},
    {0x01CB, {0x01CA}},
    {0x01F2, {0x01F1}},
    {0x00DF, {0x0053, 0x0053}},          // sharp s
    {0x0149, {0x02BC, 0x004E}},          // n preceded by apostrophe
    {0x01F0, {0x004A, 0x030C}},          // j with caron
    {0x0390, {0x0399, 0x0308, 0x0301}},  // iota with dialytika and tonos
    {0x03B0, {0x03A5, 0x0308, 0x0301}},  // upsilon with dialytika and tonos
    {0x0587, {0x0535, 0x0552}},          // Armenian ech yiwn
    {0x1E96, {0x0048, 0x0331}},
    {0x1E97, {0x0054, 0x0308}},
    {0x1E98, {0x0057, 0x030A}},
    {0x1E99, {0x0059, 0x030A}},
    {0x1E9A, {0x0041, 0x02BE}},
    {0x1F50, {0x03A5, 0x0313}},
    {0x1F52, {0x03A5, 0x0313, 0x0300}},
    {0x1F54, {0x03A5, 0x0313, 0x0301}},
    {0x1F56, {0x03A5, 0x0313, 0x0342}},
    {0x1FB2, {0x1FBA, 0x0399}},
    {0x1FB3, {0x0391, 0x0399}},
    {0x1FB4, {0x0386, 0x0399}},
    {0x1FB6, {0x0391, 0x0342}},
    {0x1FB7, {0x0391, 0x0342, 0x0399}},
    {0x1FBC, {0x0391, 0x0399}},
    {0x1FC2, {0x1FCA, 0x0399}},
    {0x1FC3, {0x0397, 0x0399}},
    {0x1FC4, {0x0389, 0x0399}},
    {0x1FC6, {0x0397, 0x0342}},
    {0x1FC7, {0x0397, 0x0342, 0x0399}},
    {0x1FCC, {0x0397, 0x0399}},
    {0x1FD2, {0x0399, 0x0308, 0x0300}},
    {0x1FD3, {0x0399, 0x0308, 0x0301}},
    {0x1FD6, {0x0399, 0x0342}},
    {0x1FD7, {0x0399, 0x0308, 0x0342}},
    {0x1FE2, {0x03A5, 0x0308, 0x0300}},
    {0x1FE3, {0x03A5, 0x0308, 0x0301}},
    {0x1FE4, {0x03A1, 0x0313}},
    {0x1FE6, {0x03A5, 0x0342}},
    {0x1FE7, {0x03A5, 0x0308, 0x0342}},
    {0x1FF2, {0x1FFA, 0x0399}},
    {0x1FF3, {0x03A9, 0x0399}},
    {0x1FF4, {0x038F, 0x0399}},
    {0x1FF6, {0x03A9, 0x0342}},
    {0x1FF7, {0x03A9, 0x0342, 0x0399}},
    {0x1FFC, {0x03A9, 0x0399}},
    {0xFB00, {0x0046, 0x0046}},  // ligatures ff, fi, fl, ffi, ffl, long st, st
    {0xFB01, {0x0046, 0x0049}},
    {0xFB02, {0x0046, 0x004C}},
    {0xFB03, {0x0046, 0x0046, 0x0049}},
    {0xFB04, {0x0046, 0x0046, 0x004C}},
    {0xFB05, {0x0053, 0x0054}},
    {0xFB06, {0x0053, 0x0054}},
    {0xFB13, {0x0544, 0x0546}},  // Armenian ligatures
    {0xFB14, {0x0544, 0x0535}},
    {0xFB15, {0x0544, 0x053B}},
    {0xFB16, {0x054E, 0x0546}},
    {0xFB17, {0x0544, 0x053D}},
};

// The Greek letters with ypogegrammeni (U+1F80..U+1FAF) upper-case to the capital without it
// followed by a capital iota: eight small and eight title-case forms per base letter.
bool expandGreekWithIota(char32_t c, std::u32string& out) {
    if (c < 0x1F80 || c > 0x1FAF) {
        return false;
    }
    static constexpr char32_t kBases[] = {0x1F08, 0x1F28, 0x1F68};
    out.push_back(kBases[(c - 0x1F80) / 16] + (c & 0x7));
    out.push_back(0x0399);
    return true;
}

template <std::size_t N>
bool expand(const Expansion (&table)[N], char32_t c, std::u32string& out) {
    for (const Expansion& entry : table) {
        if (entry.from == c) {
            for (const char32_t unit : entry.to) {
                if (unit != 0) {
                    out.push_back(unit);
                }
            }
            return true;
        }
    }
    return false;
}

void appendUtf16(std::wstring& out, char32_t c) {
    if (c >= 0x10000) {
        c -= 0x10000;
        out.push_back(static_cast<wchar_t>(0xD800 + (c >> 10)));
        out.push_back(static_cast<wchar_t>(0xDC00 + (c & 0x3FF)));
    } else {
        out.push_back(static_cast<wchar_t>(c));
    }
}

// The system's simple mapping of UTF-16 text with the invariant locale, so that no language's
// rules (Turkish dotless i) apply; the text as it was if the call fails.
std::wstring systemMap(const std::wstring& text, CaseDirection direction) {
    if (text.empty()) {
        return text;
    }
    const DWORD flags = direction == CaseDirection::Lower ? LCMAP_LOWERCASE : LCMAP_UPPERCASE;
    const int length = static_cast<int>(text.size());
    const int needed = LCMapStringEx(LOCALE_NAME_INVARIANT, flags, text.c_str(), length, nullptr, 0,
                                     nullptr, nullptr, 0);
    if (needed <= 0) {
        return text;
    }
    std::wstring mapped(static_cast<std::size_t>(needed), L'\0');
    const int written = LCMapStringEx(LOCALE_NAME_INVARIANT, flags, text.c_str(), length,
                                      mapped.data(), needed, nullptr, nullptr, 0);
    if (written <= 0) {
        return text;
    }
    mapped.resize(static_cast<std::size_t>(written));
    return mapped;
}

std::u32string toCodePoints(const std::wstring& text) {
    std::u32string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto unit = static_cast<char32_t>(static_cast<std::uint16_t>(text[i]));
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<char32_t>(static_cast<std::uint16_t>(text[i + 1]));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                out.push_back(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        out.push_back(unit);
    }
    return out;
}

std::wstring mapCodePoint(char32_t c, CaseDirection direction) {
    std::wstring one;
    appendUtf16(one, c);
    return systemMap(one, direction);
}

// Unicode's "cased" letters, as far as the system tells them: a letter that has another case.
bool isCased(char32_t c) {
    return mapCodePoint(c, CaseDirection::Lower) != mapCodePoint(c, CaseDirection::Upper);
}

// Characters that a word may hold between its letters without ending it (Unicode's
// case-ignorable): apostrophes, the full stop and colon, modifier letters and symbols, soft hyphen,
// zero-width characters and the combining marks.
bool isCaseIgnorable(char32_t c) {
    static constexpr char32_t kSingles[] = {
        0x0027, 0x002E, 0x003A, 0x005E, 0x0060, 0x00A8, 0x00AD, 0x00AF, 0x00B4, 0x00B7, 0x00B8,
        0x0374, 0x0375, 0x037A, 0x0384, 0x0385, 0x0387, 0x0559, 0x055F, 0x05F4, 0x2018, 0x2019,
        0x2024, 0x2027, 0xFE13, 0xFE52, 0xFE55, 0xFF07, 0xFF0E, 0xFF1A, 0xFF3E, 0xFF40};
    static constexpr char32_t kRanges[][2] = {{0x02B0, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD},
                                              {0x0610, 0x061A}, {0x064B, 0x065F}, {0x1AB0, 0x1AFF},
                                              {0x1DC0, 0x1DFF}, {0x200B, 0x200F}, {0x20D0, 0x20FF},
                                              {0xFE00, 0xFE0F}, {0xFE20, 0xFE2F}};
    for (const char32_t single : kSingles) {
        if (c == single) {
            return true;
        }
    }
    for (const auto& range : kRanges) {
        if (c >= range[0] && c <= range[1]) {
            return true;
        }
    }
    return false;
}

// A capital sigma is final when a cased letter comes before it and none after it, skipping the
// case-ignorable characters on both sides.
bool isFinalSigma(const std::u32string& text, std::size_t index) {
    bool casedBefore = false;
    for (std::size_t i = index; i-- > 0;) {
        if (!isCaseIgnorable(text[i])) {
            casedBefore = isCased(text[i]);
            break;
        }
    }
    if (!casedBefore) {
        return false;
    }
    for (std::size_t i = index + 1; i < text.size(); ++i) {
        if (!isCaseIgnorable(text[i])) {
            return !isCased(text[i]);
        }
    }
    return true;
}

// Maps one run of valid UTF-16 (one part of the name): the growing characters and the final
// sigma are decided first, the system maps everything else in one call.
std::wstring mapText(const std::wstring& text, CaseDirection direction) {
    const std::u32string codePoints = toCodePoints(text);
    std::wstring mapped;
    mapped.reserve(text.size() + 8);
    std::wstring pending;  // characters that the system maps, collected for one call
    const auto flush = [&] {
        mapped += systemMap(pending, direction);
        pending.clear();
    };
    for (std::size_t i = 0; i < codePoints.size(); ++i) {
        const char32_t c = codePoints[i];
        std::u32string special;
        if (direction == CaseDirection::Lower) {
            if (c == 0x03A3 && isFinalSigma(codePoints, i)) {
                special.push_back(0x03C2);
            } else {
                expand(kLowerExpansions, c, special);
            }
        } else if (!expand(kUpperExpansions, c, special)) {
            expandGreekWithIota(c, special);
        }
        if (special.empty()) {
            appendUtf16(pending, c);
        } else {
            flush();
            for (const char32_t unit : special) {
                appendUtf16(mapped, unit);
            }
        }
    }
    flush();
    return mapped;
}

std::wstring utf8ToWide(std::string_view text) {
    const int length = static_cast<int>(text.size());
    const int needed = MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(needed), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
    return wide;
}

void appendUtf8(std::string& out, const std::wstring& wide) {
    const int length = static_cast<int>(wide.size());
    const int needed =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), length, nullptr, 0, nullptr, nullptr);
    const std::size_t base = out.size();
    out.resize(base + static_cast<std::size_t>(needed));
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), length, out.data() + base, needed, nullptr,
                        nullptr);
}

}  // namespace

// The system maps UTF-16: the run goes there and back.
void appendCaseMapped(std::string& out, std::string_view validUtf8, CaseDirection direction) {
    appendUtf8(out, mapText(utf8ToWide(validUtf8), direction));
}

}  // namespace platform
