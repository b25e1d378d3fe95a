#include "platform/text.h"

namespace platform {

// Follows the table of well-formed byte sequences in the Unicode standard, so the check of the
// second byte rules out overlongs and surrogates.
std::size_t validUtf8SequenceLength(std::string_view text, std::size_t pos) noexcept {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(pos);
    if (lead < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) {
            secondLow = 0xA0;  // below is overlong
        } else if (lead == 0xED) {
            secondHigh = 0x9F;  // above is a surrogate
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) {
            secondLow = 0x90;  // below is overlong
        } else if (lead == 0xF4) {
            secondHigh = 0x8F;  // above is beyond U+10FFFF
        }
    } else {
        return 0;  // C0, C1, F5..FF, or a continuation byte
    }
    if (text.size() - pos < length) {
        return 0;
    }
    const unsigned char second = byteAt(pos + 1);
    if (second < secondLow || second > secondHigh) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        const unsigned char next = byteAt(pos + i);
        if (next < 0x80 || next > 0xBF) {
            return 0;
        }
    }
    return length;
}

}  // namespace platform
