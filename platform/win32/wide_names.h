#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::win32 {

// Windows stores names as UTF-16 that need not be well-formed: a name may hold a surrogate without
// its partner. The rest of the program keeps names as byte strings, so they travel as WTF-8: UTF-8
// in which a lone surrogate is written like any other code point (three bytes, ED A0..BF xx). Every
// UTF-16 string has exactly one WTF-8 form and back, so no name is ever changed by the trip.

// The WTF-8 form of a UTF-16 string. Never fails.
std::string toWtf8(std::wstring_view wide);

// The UTF-16 string of a WTF-8 text, or nothing when the bytes are not WTF-8: bytes that are not
// UTF-8, overlong forms, code points above U+10FFFF, and a high surrogate written separately
// right before a low one (that pair has only its four-byte form, or two names would map to one).
std::optional<std::wstring> fromWtf8(std::string_view bytes);

// The path as the wide calls take it: converted from WTF-8, made absolute (the system's own rules:
// "/" becomes "\\", "." and ".." are resolved) and given the "\\?\" form when it is long, so
// that MAX_PATH does not get in the way. Nothing when the path is not WTF-8.
std::optional<std::wstring> widePath(std::string_view path);

// The path as every call on a folder of the user's, or a file in it, takes it: absolute and always
// in the "\\?\" form (or "\\?\UNC\" for a share), so that the system takes every name as it
// stands: a name that ends in a dot or a space keeps it, "CON" or "aux.txt" is a file and no
// device, and no length limit of MAX_PATH applies. Names are joined to it with a backslash. A
// path that cannot be made absolute is given as widePath gives it. Nothing when the path is not
// WTF-8.
std::optional<std::wstring> extendedPath(std::string_view path);

}  // namespace platform::win32
