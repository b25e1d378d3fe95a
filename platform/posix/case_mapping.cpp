#include "platform/case_mapping.h"

#include <unicode/ucasemap.h>

#include <memory>

namespace platform {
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

}  // namespace

// Maps valid UTF-8 with ICU; on any ICU failure the text is kept as it was rather than lost.
void appendCaseMapped(std::string& out, std::string_view text, CaseDirection direction) {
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

}  // namespace platform
