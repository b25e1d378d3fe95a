#pragma once

#include <string>
#include <string_view>

// Text between the program's byte strings and the UTF-16 that a system of wide calls (Windows)
// draws and takes. Names travel as WTF-8 (see the backend), so every UTF-16 string has exactly
// one byte form and back.
namespace platform {

// The UTF-16 of a UTF-8 (or WTF-8) text. Bytes that are not WTF-8 come out as one U+FFFD each,
// so that the rest of the text still shows.
std::wstring wideText(std::string_view text);

// The WTF-8 form of a UTF-16 text. Never fails.
std::string narrowText(std::wstring_view text);

}  // namespace platform
