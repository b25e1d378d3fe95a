#pragma once

#include <string>
#include <string_view>

namespace core {

// The text of a version label: the caption as designed, directly followed by the major version,
// a ".", the minor version and the revision. Every number is plain decimal (no sign, no leading
// zeros, no fixed width) and nothing separates the minor version from the revision, so version
// 1.0.0 reads "1.00", 2.3.15 reads "2.315" and 1.12.0 reads "1.120". Negative numbers cannot come
// from a version record; they are written as their absolute value.
std::string FormatVersionLabel(std::string_view designedCaption, int major, int minor,
                               int revision);

// A version label of the program's own version (the version record's): `designedCaption`
// followed by "1.00" for 1.0.0.
std::string ProgramVersionLabel(std::string_view designedCaption);

}  // namespace core
