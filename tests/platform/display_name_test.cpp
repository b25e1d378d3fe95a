#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/display_name.h"
#include "platform/folder_listing.h"

namespace {

struct DisplayCase {
    const char* label;
    std::string raw;
    std::string shown;
};

void PrintTo(const DisplayCase& name, std::ostream* out) {
    *out << name.label;
}

class DisplayNameTable : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(DisplayNameTable, ShowsValidUtf8AsItIsAndMarksEverythingElse) {
    EXPECT_EQ(platform::displayName(GetParam().raw), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Names, DisplayNameTable,
    ::testing::Values(
        DisplayCase{"Ascii", "ReadMe.TXT", "ReadMe.TXT"}, DisplayCase{"Empty", "", ""},
        DisplayCase{"Chinese", "\xe6\x96\x87\xe4\xbb\xb6.txt", "\xe6\x96\x87\xe4\xbb\xb6.txt"},
        DisplayCase{"TwoByteSmallest", "\xc2\x80", "\xc2\x80"},
        DisplayCase{"ThreeByteSmallest", "\xe0\xa0\x80", "\xe0\xa0\x80"},
        DisplayCase{"BeforeSurrogates", "\xed\x9f\xbf", "\xed\x9f\xbf"},
        DisplayCase{"AfterSurrogates", "\xee\x80\x80", "\xee\x80\x80"},
        DisplayCase{"FourByteEmoji", "\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80"},
        DisplayCase{"Largest", "\xf4\x8f\xbf\xbf", "\xf4\x8f\xbf\xbf"},
        DisplayCase{"NewlineKept", "a\nb", "a\nb"}, DisplayCase{"Backslash", "a\\b", "a\\\\b"},
        DisplayCase{"BackslashThatLooksLikeAMark", "\\xFF", "\\\\xFF"},
        DisplayCase{"Latin1Byte", "caf\xe9.txt", "caf\\xE9.txt"},
        DisplayCase{"LowHexDigitsUpperCase", "\xab", "\\xAB"},
        DisplayCase{"LoneContinuation", "\x80", "\\x80"},
        DisplayCase{"OverlongTwoByte", "\xc0\xaf", "\\xC0\\xAF"},
        DisplayCase{"OverlongC1", "\xc1\xbf", "\\xC1\\xBF"},
        DisplayCase{"OverlongThreeByte", "\xe0\x80\xaf", "\\xE0\\x80\\xAF"},
        DisplayCase{"OverlongFourByte", "\xf0\x8f\xbf\xbf", "\\xF0\\x8F\\xBF\\xBF"},
        DisplayCase{"SurrogateLow", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        DisplayCase{"SurrogateHigh", "\xed\xbf\xbf", "\\xED\\xBF\\xBF"},
        DisplayCase{"AboveLargest", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        DisplayCase{"LeadF5", "\xf5\x80\x80\x80", "\\xF5\\x80\\x80\\x80"},
        DisplayCase{"LeadFF", "\xff", "\\xFF"},
        DisplayCase{"TruncatedAtEnd", "a\xe6\x96", "a\\xE6\\x96"},
        DisplayCase{"TruncatedBeforeAscii", "\xe6\x96z", "\\xE6\\x96z"},
        DisplayCase{"TruncatedBeforeValid", "\xf0\x9f\xe6\x96\x87", "\\xF0\\x9F\xe6\x96\x87"},
        DisplayCase{"MixedValidAndInvalid", "\xe6\x96\x87\xff.TXT", "\xe6\x96\x87\\xFF.TXT"}),
    [](const auto& row) { return std::string(row.param.label); });

// Every name of one or two bytes shows a text of its own.
TEST(DisplayName, TwoDifferentNamesNeverShowTheSameText) {
    std::set<std::string> shown;
    std::size_t names = 0;
    for (int first = 1; first < 256; ++first) {
        const std::string one(1, static_cast<char>(first));
        shown.insert(platform::displayName(one));
        ++names;
        for (int second = 1; second < 256; ++second) {
            shown.insert(platform::displayName(one + static_cast<char>(second)));
            ++names;
        }
    }
    // Marked names against the names that spell out the marking.
    for (const std::string& name :
         {std::string("\\xFF"), std::string("\\\\xFF"), std::string("\\x\\")}) {
        shown.insert(platform::displayName(name));
        ++names;
    }
    EXPECT_EQ(shown.size(), names);
}

}  // namespace
