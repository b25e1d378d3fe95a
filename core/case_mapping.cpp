#include "core/case_mapping.h"

#include "platform/case_mapping.h"
#include "platform/text.h"

// What forms a target name on every system: the split into stem and extension, the walk over the
// valid UTF-8 runs with every other byte passed through, and the fast path for plain ASCII. The
// platform's case service maps one valid run.
namespace core {
namespace {

// Length of the valid UTF-8 run at the start of `text` (0 when its first byte is not valid).
std::size_t validUtf8Prefix(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t length = platform::validUtf8SequenceLength(text, pos);
        if (length == 0) {
            break;
        }
        pos += length;
    }
    return pos;
}

// Maps the valid UTF-8 runs of `part` and copies every invalid byte through unchanged.
void appendMappedPart(std::string& out, std::string_view part, CaseDirection direction) {
    while (!part.empty()) {
        const std::size_t valid = validUtf8Prefix(part);
        if (valid > 0) {
            platform::appendCaseMapped(out, part.substr(0, valid), direction);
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
// every other ASCII character stays, so this gives exactly what the case service gives for such a
// name.
std::string mapAscii(std::string_view text, CaseDirection direction) {
    std::string out(text);
    for (char& c : out) {
        c = direction == CaseDirection::Lower ? platform::asciiLower(c) : platform::asciiUpper(c);
    }
    return out;
}

}  // namespace

std::string TargetName(std::string_view rawName, CaseDirection direction) {
    // Most names are plain ASCII, where only A-Z and a-z change: map those directly, without the
    // case service (a run maps every selected name, and the service's call costs more than the rest
    // of an entry's work).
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
