#pragma once

#include <string>
#include <string_view>

#include "platform/case_mapping.h"

namespace core {

using CaseDirection = platform::CaseDirection;

// The whole name of an entry, extension included, with every letter turned to its lower-case or
// upper-case form. A-Z and a-z always map onto each other; other scripts follow Unicode's full
// case mapping (root locale), so a name may change length in bytes (German sharp s gives "SS").
// Characters without case stay. Bytes that are not valid UTF-8 pass through unchanged. The part
// before the last "." and the extension are mapped separately, so that a Greek capital sigma at
// the end of the stem becomes the final sigma.
std::string TargetName(std::string_view rawName, CaseDirection direction);

}  // namespace core
