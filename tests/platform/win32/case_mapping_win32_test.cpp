// The characters where the system's own case service differs from Unicode's full case mapping:
// they must come out as on the other systems (these rows are Unicode's SpecialCasing and final
// sigma rules, the same answers ICU gives).
#include <gtest/gtest.h>

#include <string>

#include "core/case_mapping.h"

namespace {

using core::CaseDirection;
using core::TargetName;

struct CaseRow {
    const char* what;
    std::string name;
    std::string lower;
    std::string upper;
};

void PrintTo(const CaseRow& row, std::ostream* out) {
    *out << row.what;
}

class SpecialCasingTest : public testing::TestWithParam<CaseRow> {};

TEST_P(SpecialCasingTest, MapsLikeUnicodeFullCaseMapping) {
    const CaseRow& row = GetParam();
    EXPECT_EQ(TargetName(row.name, CaseDirection::Lower), row.lower);
    EXPECT_EQ(TargetName(row.name, CaseDirection::Upper), row.upper);
}

INSTANTIATE_TEST_SUITE_P(
    Growing, SpecialCasingTest,
    testing::Values(
        CaseRow{"sharp s", "Maß", "maß", "MASS"},
        CaseRow{"ligatures", "ﬀﬁﬂﬃﬄﬅﬆ", "ﬀﬁﬂﬃﬄﬅﬆ", "FFFIFLFFIFFLSTST"},
        CaseRow{"n after apostrophe", "ŉ", "ŉ", "ʼN"}, CaseRow{"j with caron", "ǰ", "ǰ", "J̌"},
        CaseRow{"greek with dialytika and tonos", "\xCE\x90\xCE\xB0", "\xCE\x90\xCE\xB0",
                "\xCE\x99\xCC\x88\xCC\x81\xCE\xA5\xCC\x88\xCC\x81"},
        CaseRow{"armenian ech yiwn", "և", "և", "ԵՒ"}, CaseRow{"armenian ligature", "ﬓ", "ﬓ", "ՄՆ"},
        CaseRow{"h with line below", "ẖ", "ẖ", "H̱"},
        CaseRow{"greek with ypogegrammeni", "ᾀᾈᾳᾼ", "ᾀᾀᾳᾳ", "ἈΙἈΙΑΙΑΙ"},
        CaseRow{"greek with perispomeni", "ῆῷ", "ῆῷ", "Η͂Ω͂Ι"},
        CaseRow{"capital I with dot", "İ.TXT", "i̇.txt", "İ.TXT"},
        CaseRow{"title-case digraphs", "ǅǈǋǲ", "ǆǉǌǳ", "ǄǇǊǱ"}, CaseRow{"long s", "ſ", "ſ", "S"}));

INSTANTIATE_TEST_SUITE_P(
    FinalSigma, SpecialCasingTest,
    testing::Values(
        CaseRow{"word end", "ΣΑΣ", "σας", "ΣΑΣ"}, CaseRow{"alone", "Σ", "σ", "Σ"},
        CaseRow{"before a space", "ΑΣ ΒΑΣ", "ας βας", "ΑΣ ΒΑΣ"},
        // A full stop inside the stem does not end the word; the last dot ends the stem.
        CaseRow{"dot inside the stem", "ΑΣ.ΒΣ.TXT", "ασ.βς.txt", "ΑΣ.ΒΣ.TXT"},
        CaseRow{"apostrophe inside the word", "ΑΣ'Β", "ασ'β", "ΑΣ'Β"},
        CaseRow{"followed by a digit", "ΑΣ1", "ας1", "ΑΣ1"},
        CaseRow{"extension alone", "A.Σ", "a.σ", "A.Σ"}));

INSTANTIATE_TEST_SUITE_P(Untouched, SpecialCasingTest,
                         testing::Values(
                             // No language's rules: a plain I is always an i, an i always an I.
                             CaseRow{"no turkish rules", "Iıi", "iıi", "III"},
                             CaseRow{"supplementary letters", "𐐀𐐨", "𐐨𐐨", "𐐀𐐀"},
                             CaseRow{"lone surrogate bytes pass",
                                     "\xed\xa0\x80"
                                     "Ab",
                                     "\xed\xa0\x80"
                                     "ab",
                                     "\xed\xa0\x80"
                                     "AB"},
                             CaseRow{"chinese", "文件名.TXT", "文件名.txt", "文件名.TXT"}));

}  // namespace
