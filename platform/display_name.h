#pragma once

#include <string>
#include <string_view>

namespace platform {

// The text that shows a raw name to a person, as UTF-8. Valid UTF-8 stays as it is, except that
// every byte that is not part of valid UTF-8 is shown as "\xHH" (upper-case hex) and a literal
// backslash as "\\", so the marking is visible and two different names never show the same text.
std::string displayName(std::string_view rawName);

}  // namespace platform
