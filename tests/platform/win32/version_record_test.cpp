// The version record that windres compiled into this executable from the program's template, read
// back the way Windows Explorer reads it.
#include <windows.h>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "filecase_version.h"
#include "platform/win32/wide_names.h"

namespace {

using platform::win32::fromWtf8;
using platform::win32::toWtf8;

// Reads the running executable's own version record. Any failure yields an empty vector, which the
// tests then assert against. A returned length equal to MAX_PATH means the path was cut short, so
// that case is treated as a failure too.
std::vector<unsigned char> readOwnVersionRecord() {
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return {};
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &ignored);
    // When size is 0 the vector is empty and the check below returns before GetFileVersionInfoW is
    // called.
    std::vector<unsigned char> record(size);
    if (size == 0 || !GetFileVersionInfoW(path, 0, size, record.data())) {
        return {};
    }
    return record;
}

// The record is read once per process and shared by every test here; a failed read is also cached,
// as an empty vector.
const std::vector<unsigned char>& versionRecord() {
    static const std::vector<unsigned char> record = readOwnVersionRecord();
    return record;
}

// Builds the query "\StringFileInfo\<block>\<field>" and returns nullopt if the block or the field
// is absent. The const_cast is needed because VerQueryValueW takes a non-const pointer.
std::optional<std::string> stringField(const std::string& block, const std::string& field) {
    const std::wstring query = *fromWtf8("\\StringFileInfo\\" + block + "\\" + field);
    void* value = nullptr;
    UINT length = 0;
    auto* record = const_cast<unsigned char*>(versionRecord().data());
    if (!VerQueryValueW(record, query.c_str(), &value, &length) || value == nullptr) {
        return std::nullopt;
    }
    // The length counts the terminating null of a string value.
    std::wstring_view text(static_cast<const wchar_t*>(value), length);
    // Traced through for a stored "1.00": the reported length is 5 with the terminator, and
    // stripping the trailing nulls leaves 4 characters.
    while (!text.empty() && text.back() == L'\0') {
        text.remove_suffix(1);
    }
    return toWtf8(text);
}

TEST(VersionRecordTest, IsPresentInTheExecutable) {
    ASSERT_FALSE(versionRecord().empty()) << "GetFileVersionInfoW failed: " << GetLastError();
}

TEST(VersionRecordTest, NumericVersionsAreOnePointZeroZeroZero) {
    ASSERT_FALSE(versionRecord().empty());
    void* value = nullptr;
    UINT length = 0;
    auto* record = const_cast<unsigned char*>(versionRecord().data());
    ASSERT_TRUE(VerQueryValueW(record, L"\\", &value, &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
    // The fixed signature value that marks a valid VS_FIXEDFILEINFO.
    EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), 1);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), 0);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), 0);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionLS), 0);
    EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
    EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
    // The same numbers as the version labels use.
    EXPECT_EQ(HIWORD(fixed->dwFileVersionMS), filecase::kVersionMajor);
    EXPECT_EQ(LOWORD(fixed->dwFileVersionMS), filecase::kVersionMinor);
    EXPECT_EQ(HIWORD(fixed->dwFileVersionLS), filecase::kVersionRevision);
}

// The translation entry is two WORDs, a language and a code page, so its length is 4 bytes. These
// two values make up the "080404B0" block name that the string queries use.
TEST(VersionRecordTest, TranslationIsChineseUnicode) {
    ASSERT_FALSE(versionRecord().empty());
    void* value = nullptr;
    UINT length = 0;
    auto* record = const_cast<unsigned char*>(versionRecord().data());
    ASSERT_TRUE(VerQueryValueW(record, L"\\VarFileInfo\\Translation", &value, &length));
    ASSERT_EQ(length, 4u);
    const auto* words = static_cast<const WORD*>(value);
    EXPECT_EQ(words[0], 0x0804);  // Chinese (People's Republic of China)
    EXPECT_EQ(words[1], 0x04B0);  // Unicode
}

// One string field name and the text expected for it in the block.
struct FieldRow {
    const char* field;
    std::string expected;
};

void PrintTo(const FieldRow& row, std::ostream* out) {
    *out << row.field;
}

class StringBlockTest : public testing::TestWithParam<FieldRow> {};

TEST_P(StringBlockTest, FieldOfBlock080404B0) {
    ASSERT_FALSE(versionRecord().empty());
    const FieldRow& row = GetParam();
    const std::optional<std::string> value = stringField("080404B0", row.field);
    ASSERT_TRUE(value.has_value()) << row.field << " is missing";
    EXPECT_EQ(*value, row.expected);
}

// Fixed texts are written out; the maker's name, copyright and file names are the program's
// choice and must match its version header (and not be empty).
INSTANTIATE_TEST_SUITE_P(
    Fields, StringBlockTest,
    testing::Values(FieldRow{"FileVersion", "1.00"}, FieldRow{"ProductVersion", "1.00"},
                    FieldRow{"FileDescription", "Orvanta文件名大小写转换工具"},
                    FieldRow{"ProductName", "Orvanta文件名大小写转换工具"},
                    FieldRow{"LegalTrademarks", "Orvanta"}, FieldRow{"Comments", "build 20021203"},
                    FieldRow{"CompanyName", filecase::kCompanyName},
                    FieldRow{"LegalCopyright", filecase::kLegalCopyright},
                    FieldRow{"InternalName", filecase::kInternalName},
                    FieldRow{"OriginalFilename", filecase::kOriginalFilename}));

TEST(VersionRecordTest, ChosenTextsAreFilledIn) {
    for (const char* text : {filecase::kCompanyName, filecase::kLegalCopyright,
                             filecase::kInternalName, filecase::kOriginalFilename}) {
        EXPECT_NE(std::string(text), "");
    }
    EXPECT_NE(std::string(filecase::kLegalCopyright).find(filecase::kCompanyName),
              std::string::npos);
}

// Neither a different language with the same code page nor the same language with another code
// page may hold strings.
TEST(VersionRecordTest, NoOtherStringBlock) {
    ASSERT_FALSE(versionRecord().empty());
    EXPECT_FALSE(stringField("040904B0", "ProductName").has_value());
    EXPECT_FALSE(stringField("080403A8", "ProductName").has_value());
}

// GetIconInfo hands back mask and colour bitmaps that the caller owns. For that reason both are
// deleted below, and the cursor is destroyed too.
TEST(ProgramResourcesTest, IconAndHandCursorAreCompiledIn) {
    const HMODULE self = GetModuleHandleW(nullptr);
    EXPECT_NE(FindResourceW(self, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14)), nullptr)
        << "icon group 1";
    const HRSRC cursor = FindResourceW(self, MAKEINTRESOURCEW(101), MAKEINTRESOURCEW(12));
    ASSERT_NE(cursor, nullptr) << "cursor group 101";
    const auto hand = static_cast<HCURSOR>(
        LoadImageW(self, MAKEINTRESOURCEW(101), IMAGE_CURSOR, 32, 32, LR_DEFAULTCOLOR));
    ASSERT_NE(hand, nullptr) << GetLastError();
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(hand, &info));
    EXPECT_FALSE(info.fIcon);  // a cursor, with its own hot spot
    BITMAP mask{};
    ASSERT_NE(GetObjectW(info.hbmMask, sizeof mask, &mask), 0);
    EXPECT_EQ(mask.bmWidth, 32);
    DeleteObject(info.hbmMask);
    // A monochrome cursor has no colour bitmap, so this one may be null.
    if (info.hbmColor != nullptr) {
        DeleteObject(info.hbmColor);
    }
    DestroyCursor(hand);
}

}  // namespace
