#pragma once

#include <string>
#include <string_view>

// The system's case service: ICU's root locale on Linux, LCMapStringEx with the invariant locale
// (completed by Unicode's unconditional special casings) on Windows.
namespace platform {

enum class CaseDirection { Lower, Upper };

// Appends the lower- or upper-case form of `validUtf8`, which is well-formed UTF-8 (one run of a
// name's stem or extension), to `out`: Unicode's full case mapping, so the text may grow. On a
// failure of the system's service the text is appended as it was rather than lost.
void appendCaseMapped(std::string& out, std::string_view validUtf8, CaseDirection direction);

}  // namespace platform
