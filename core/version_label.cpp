/*
 * Builds version label text by appending each version number to the designed caption in plain
 * decimal. ProgramVersionLabel supplies the numbers from the version record.
 */
#include "core/version_label.h"

#include "filecase_version.h"

#include <cstdlib>

namespace core {

namespace {

// Collects the digits least significant first, then pushes them back in reverse: 315 is stored as
// '5','1','3' and appended as "315". Sixteen slots hold the ten digits of any 32-bit unsigned
// value.
void appendNumber(std::string& text, int number) {
    // Unsigned so that the most negative int has an absolute value too.
    unsigned value =
        number < 0 ? 0U - static_cast<unsigned>(number) : static_cast<unsigned>(number);
    char digits[16];
    std::size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10U);
        value /= 10U;
    } while (value != 0U);
    while (count > 0) {
        text.push_back(digits[--count]);
    }
}

}  // namespace

std::string FormatVersionLabel(std::string_view designedCaption, int major, int minor,
                               int revision) {
    std::string text(designedCaption);
    appendNumber(text, major);
    text.push_back('.');
    appendNumber(text, minor);
    appendNumber(text, revision);
    return text;
}

std::string ProgramVersionLabel(std::string_view designedCaption) {
    return FormatVersionLabel(designedCaption, filecase::kVersionMajor, filecase::kVersionMinor,
                              filecase::kVersionRevision);
}

}  // namespace core
