#include <cstddef>

#include "platform/display_name.h"
#include "platform/text.h"

namespace platform {
// Every marking starts with a backslash and every literal backslash is doubled, so the text can be
// read back into the exact bytes: two different names never show the same text.
std::string displayName(std::string_view rawName) {
    static constexpr char hexDigits[] = "0123456789ABCDEF";
    std::string shown;
    shown.reserve(rawName.size());
    std::size_t pos = 0;
    while (pos < rawName.size()) {
        const std::size_t length = validUtf8SequenceLength(rawName, pos);
        if (length == 0) {
            const auto byte = static_cast<unsigned char>(rawName[pos]);
            shown += "\\x";
            shown += hexDigits[byte >> 4];
            shown += hexDigits[byte & 0x0F];
            ++pos;
        } else if (rawName[pos] == '\\') {
            shown += "\\\\";
            ++pos;
        } else {
            shown.append(rawName, pos, length);
            pos += length;
        }
    }
    return shown;
}

}  // namespace platform
