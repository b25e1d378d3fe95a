#pragma once

#include <string>
#include <string_view>

#include "core/case_mapping.h"

// What the common case mapping asks of the system backends (icu/, win32/).
namespace core {

// Appends the lower- or upper-case form of `validUtf8`, which is well-formed UTF-8 (one run of a
// name's stem or extension, never empty), to `out`; on a failure of the system's service the text
// is appended as it was rather than lost.
void appendMappedUtf8(std::string& out, std::string_view validUtf8, CaseDirection direction);

}  // namespace core
