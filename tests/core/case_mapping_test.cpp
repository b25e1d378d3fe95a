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
