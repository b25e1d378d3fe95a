#include "core/case_mapping.h"

#include <gtest/gtest.h>

#include <string>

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

class TargetNameTest : public testing::TestWithParam<CaseRow> {};

TEST_P(TargetNameTest, MapsTheWholeNameIncludingTheExtension) {
    const CaseRow& row = GetParam();
    EXPECT_EQ(TargetName(row.name, CaseDirection::Lower), row.lower);
    EXPECT_EQ(TargetName(row.name, CaseDirection::Upper), row.upper);
}

INSTANTIATE_TEST_SUITE_P(
    Names, TargetNameTest,
    testing::Values(
        CaseRow{"ascii", "ReadMe.TXT", "readme.txt", "README.TXT"},
        CaseRow{"tilde", "~Tmp.TXT", "~tmp.txt", "~TMP.TXT"},
        CaseRow{"no extension", "Makefile", "makefile", "MAKEFILE"},
        CaseRow{"several dots", "Archive.Tar.GZ", "archive.tar.gz", "ARCHIVE.TAR.GZ"},
        CaseRow{"leading dot", ".Profile", ".profile", ".PROFILE"},
        CaseRow{"trailing dot", "Abc.", "abc.", "ABC."},
        CaseRow{"no letters", "12 (3)-_+=,;'!@#$%^&.7z", "12 (3)-_+=,;'!@#$%^&.7z",
                "12 (3)-_+=,;'!@#$%^&.7Z"},
        CaseRow{"chinese stays", "文件名Ab.Txt", "文件名ab.txt", "文件名AB.TXT"},
        CaseRow{"accented latin", "ÀéÎõÜ.Doc", "àéîõü.doc", "ÀÉÎÕÜ.DOC"},
        CaseRow{"cyrillic", "ПриВет.Txt", "привет.txt", "ПРИВЕТ.TXT"},
        CaseRow{"full-width latin", "ＡｂＣ.ｔＸｔ", "ａｂｃ.ｔｘｔ", "ＡＢＣ.ＴＸＴ"},
        // The stem ends in a capital sigma: on its own it is word-final, so it becomes the
        // final form even though the extension's letters follow the dot.
        CaseRow{"greek final sigma", "ΣΟΦΟΣ.TXT", "σοφος.txt", "ΣΟΦΟΣ.TXT"},
        CaseRow{"sharp s grows", "Straße.txt", "straße.txt", "STRASSE.TXT"},
        CaseRow{"ligature grows", "ﬁle", "ﬁle", "FILE"},
        // Root locale: a dotted capital I keeps its dot as a combining mark, and a plain I is an i.
        CaseRow{"dotted capital I", "İI.txt", "i̇i.txt", "İI.TXT"},
        CaseRow{"emoji", "😀Smile.PNG", "😀smile.png", "😀SMILE.PNG"},
        CaseRow{"spaces and controls", " A\tb\nC ", " a\tb\nc ", " A\tB\nC "},
        CaseRow{"backslash", "A\\b", "a\\b", "A\\B"}));

INSTANTIATE_TEST_SUITE_P(
    BytesThatAreNotUtf8, TargetNameTest,
    testing::Values(CaseRow{"lone high byte",
                            "A\xff"
                            "b.Txt",
                            "a\xff"
                            "b.txt",
                            "A\xff"
                            "B.TXT"},
                    CaseRow{"latin-1 e acute", "Caf\xe9.TXT", "caf\xe9.txt", "CAF\xe9.TXT"},
                    CaseRow{"truncated sequence at the end", "Ab\xc3", "ab\xc3", "AB\xc3"},
                    CaseRow{"overlong slash",
                            "\xc0\xaf"
                            "Ab",
                            "\xc0\xaf"
                            "ab",
                            "\xc0\xaf"
                            "AB"},
                    CaseRow{"encoded surrogate",
                            "\xed\xa0\x80"
                            "Ab",
                            "\xed\xa0\x80"
                            "ab",
                            "\xed\xa0\x80"
                            "AB"},
                    CaseRow{"valid letters around", "\xc3\x89T\xe9\xc3\xa9",
                            "\xc3\xa9t\xe9\xc3\xa9", "\xc3\x89T\xe9\xc3\x89"}));

// Unicode's special casing (mappings that grow, title-case digraphs, final sigma) and the absence
// of any language's rules: the system services of some platforms map only one character to one,
// so these rows hold every backend to the full mapping.
INSTANTIATE_TEST_SUITE_P(
    Growing, TargetNameTest,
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
    FinalSigma, TargetNameTest,
    testing::Values(
        CaseRow{"word end", "ΣΑΣ", "σας", "ΣΑΣ"}, CaseRow{"alone", "Σ", "σ", "Σ"},
        CaseRow{"before a space", "ΑΣ ΒΑΣ", "ας βας", "ΑΣ ΒΑΣ"},
        // A full stop inside the stem does not end the word; the last dot ends the stem.
        CaseRow{"dot inside the stem", "ΑΣ.ΒΣ.TXT", "ασ.βς.txt", "ΑΣ.ΒΣ.TXT"},
        CaseRow{"apostrophe inside the word", "ΑΣ'Β", "ασ'β", "ΑΣ'Β"},
        CaseRow{"followed by a digit", "ΑΣ1", "ας1", "ΑΣ1"},
        CaseRow{"extension alone", "A.Σ", "a.σ", "A.Σ"}));

INSTANTIATE_TEST_SUITE_P(Untouched, TargetNameTest,
                         testing::Values(
                             // No language's rules: a plain I is always an i, an i always an I.
                             CaseRow{"no turkish rules", "Iıi", "iıi", "III"},
                             CaseRow{"supplementary letters", "𐐀𐐨", "𐐨𐐨", "𐐀𐐀"},
                             CaseRow{"chinese", "文件名.TXT", "文件名.txt", "文件名.TXT"}));

TEST(TargetNameTest, EmptyNameStaysEmpty) {
    EXPECT_EQ(TargetName("", CaseDirection::Lower), "");
    EXPECT_EQ(TargetName("", CaseDirection::Upper), "");
}

}  // namespace

// Plain ASCII names take a shorter road than names with other characters; both must agree. A
// trailing "é" sends the same ASCII text through the general road.
TEST(TargetNameTest, AsciiNamesMapAsTheGeneralRoadMapsThem) {
    std::string every;
    for (int c = 1; c < 0x80; ++c) {
        if (c != '/' && c != '.') {
            every.push_back(static_cast<char>(c));
        }
    }
    for (const CaseDirection direction : {CaseDirection::Lower, CaseDirection::Upper}) {
        const std::string accent = direction == CaseDirection::Lower ? "\xC3\xA9" : "\xC3\x89";
        const std::string general = TargetName(every + "\xC3\xA9", direction);
        EXPECT_EQ(TargetName(every, direction) + accent, general);
    }
    EXPECT_EQ(TargetName("Photo_00001_DeMo.JpG", CaseDirection::Lower), "photo_00001_demo.jpg");
    EXPECT_EQ(TargetName("Photo_00001_DeMo.JpG", CaseDirection::Upper), "PHOTO_00001_DEMO.JPG");
}
