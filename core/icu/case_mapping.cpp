#include "core/case_mapping.h"

#include <unicode/ucasemap.h>
#include <unicode/utf8.h>

#include <memory>

namespace core {
namespace {

struct CaseMapCloser {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

// One case map for the root locale, so that no language's special rules (Turkish dotless i,
// Lithuanian dots) apply. Case maps are not shared between threads.
const UCaseMap* rootCaseMap() {
    thread_local const std::unique_ptr<UCaseMap, CaseMapCloser> map = [] {
        UErrorCode status = U_ZERO_ERROR;
        return std::unique_ptr<UCaseMap, CaseMapCloser>(ucasemap_open("", 0, &status));
    }();
    return map.get();
}

// Length of the valid UTF-8 run at the start of `text` (0 when its first byte is not valid).
std::size_t validUtf8Prefix(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    int32_t offset = 0;
    while (offset < length) {
        const int32_t start = offset;
        UChar32 codePoint = 0;
        U8_NEXT(bytes, offset, length, codePoint);
        if (codePoint < 0) {
            return static_cast<std::size_t>(start);
        }
    }
    return text.size();
}

// Maps valid UTF-8 with ICU; on any ICU failure the text is kept as it was rather than lost.
void appendMapped(std::string& out, std::string_view text, CaseDirection direction) {
    if (text.empty()) {
        return;
    }
    const UCaseMap* map = rootCaseMap();
    if (map == nullptr) {
        out.append(text);
        return;
    }
    auto mapInto = [&](char* destination, int32_t capacity, UErrorCode& status) {
        const auto length = static_cast<int32_t>(text.size());
        return direction == CaseDirection::Lower
                   ? ucasemap_utf8ToLower(map, destination, capacity, text.data(), length, &status)
                   : ucasemap_utf8ToUpper(map, destination, capacity, text.data(), length, &status);
    };
    const std::size_t base = out.size();
    // Full case mapping can grow a string (up to three code points per one), so size generously
    // once and retry with the exact size ICU reports in the rare case that is not enough.
    out.resize(base + text.size() * 3 + 4);
    UErrorCode status = U_ZERO_ERROR;
    int32_t written = mapInto(out.data() + base, static_cast<int32_t>(out.size() - base), status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(base + static_cast<std::size_t>(written));
        status = U_ZERO_ERROR;
        written = mapInto(out.data() + base, written, status);
    }
    if (U_FAILURE(status)) {
        out.resize(base);
        out.append(text);
        return;
    }
    out.resize(base + static_cast<std::size_t>(written));
}

// Maps the valid UTF-8 runs of `part` and copies every invalid byte through unchanged.
void appendMappedPart(std::string& out, std::string_view part, CaseDirection direction) {
    while (!part.empty()) {
        const std::size_t valid = validUtf8Prefix(part);
        if (valid > 0) {
            appendMapped(out, part.substr(0, valid), direction);
            part.remove_prefix(valid);
        } else {
            out.push_back(part.front());
            part.remove_prefix(1);
        }
    }
}

bool isAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            return false;
        }
    }
    return true;
}

// The root locale's full case mapping restricted to ASCII: A-Z and a-z map onto each other and
// every other ASCII character stays, so this gives exactly what ICU gives for such a name.
std::string mapAscii(std::string_view text, CaseDirection direction) {
    std::string out(text);
    const char from = direction == CaseDirection::Lower ? 'A' : 'a';
    const char to = direction == CaseDirection::Lower ? 'a' : 'A';
    for (char& c : out) {
        if (c >= from && c <= static_cast<char>(from + 25)) {
            c = static_cast<char>(c - from + to);
        }
    }
    return out;
}

}  // namespace

std::string TargetName(std::string_view rawName, CaseDirection direction) {
    // Most names are plain ASCII, where only A-Z and a-z change: map those directly, without ICU
    // (a run maps every selected name, and ICU's call costs more than the rest of an entry's work).
    if (isAscii(rawName)) {
        return mapAscii(rawName, direction);
    }
    std::string target;
    target.reserve(rawName.size() + 8);
    // The stem and the extension are mapped apart: a Greek capital sigma that ends the stem is a
    // final sigma even though letters follow after the dot.
    const std::size_t lastDot = rawName.rfind('.');
    if (lastDot == std::string_view::npos) {
        appendMappedPart(target, rawName, direction);
    } else {
        appendMappedPart(target, rawName.substr(0, lastDot), direction);
        target.push_back('.');
        appendMappedPart(target, rawName.substr(lastDot + 1), direction);
    }
    return target;
}

}  // namespace core
