/*
 * Checks the POSIX folder listings against temporary folders. It covers which entries count as
 * files and which as subfolders, the case-insensitive order, the errors, and the limited listing.
 * Parameterized tables run one test body over listFolderFiles, listSubfolders and each half of
 * listFolderEntries, so every reading is held to the same expected names. Other tests pin
 * lessCaseInsensitive on single pairs and check that the listing order matches a sort with that
 * same comparator.
 */
#include "platform/folder_listing.h"
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace {

using platform::RawName;
using testsupport::TempFolder;

using Lister = std::function<std::vector<RawName>(const std::string&, std::error_code&)>;

// The two halves of one reading of a folder, as listers of their own.
std::vector<RawName> filesOfEntries(const std::string& folder, std::error_code& error) {
    // Only the files half is returned and the subfolders read with it are dropped, so the table
    // can hold the combined reading to the same list as listFolderFiles.
    return platform::listFolderEntries(folder, error).files;
}
std::vector<RawName> subfoldersOfEntries(const std::string& folder, std::error_code& error) {
    return platform::listFolderEntries(folder, error).subfolders;
}

// One folder with every kind of entry the listings tell apart.
void fillWithEveryKind(const TempFolder& folder) {
    folder.writeFile("b.txt");
    folder.writeFile("A.txt");
    folder.writeFile("alpha");
    folder.writeFile("Zeta");
    folder.writeFile("bad\xff\xfe");  // not UTF-8
    folder.writeFile("new\nline");
    folder.writeFile(".hidden");
    folder.makeFolder("c");
    folder.makeFolder("B_folder");
    folder.makeFolder(".hidden_folder");
    // The expected lists show how links are sorted: link_to_file, the dangling link and the
    // self-referring loop count as files, link_to_folder as a subfolder, and .hidden_link, like
    // every dot name here, appears in neither list.
    folder.makeSymlink("link_to_file", "b.txt");
    folder.makeSymlink("link_to_folder", "c");
    folder.makeSymlink("dangling", "nowhere");
    folder.makeSymlink("loop", "loop");
    folder.makeSymlink(".hidden_link", "c");
    // An ASSERT in a void helper only returns from the helper; the failure is still recorded, but
    // the calling test keeps running. The FIFO is expected among the files.
    ASSERT_EQ(::mkfifo(folder.pathOf("pipe").c_str(), 0644), 0);
}

struct ListingCase {
    const char* label;
    Lister list;
    std::vector<RawName> expected;
};

// Lets gtest print a row by its label rather than trying to print the std::function and the raw
// names.
void PrintTo(const ListingCase& listing, std::ostream* out) {
    *out << listing.label;
}

class ListingTable : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingTable, ListsTheRightEntriesInCaseInsensitiveOrder) {
    TempFolder folder;
    fillWithEveryKind(folder);
    std::error_code error = std::make_error_code(std::errc::io_error);  // must be cleared

    const std::vector<RawName> names = GetParam().list(folder.path(), error);

    EXPECT_FALSE(error) << error.message();
    // The expected order folds letters, so "Zeta" comes last even though a raw byte compare would
    // put 'Z' (0x5A) before every lower-case name.
    EXPECT_EQ(names, GetParam().expected);
}

// The lambda names each generated test after its row, e.g.
// Listings/ListingTable.ListsTheRightEntriesInCaseInsensitiveOrder/Files.
INSTANTIATE_TEST_SUITE_P(
    Listings, ListingTable,
    ::testing::Values(
        ListingCase{"Files",
                    platform::listFolderFiles,
                    {"A.txt", "alpha", "b.txt", "bad\xff\xfe", "dangling", "link_to_file", "loop",
                     "new\nline", "pipe", "Zeta"}},
        ListingCase{"Subfolders", platform::listSubfolders, {"B_folder", "c", "link_to_folder"}},
        ListingCase{"FilesReadWithSubfolders",
                    filesOfEntries,
                    {"A.txt", "alpha", "b.txt", "bad\xff\xfe", "dangling", "link_to_file", "loop",
                     "new\nline", "pipe", "Zeta"}},
        ListingCase{
            "SubfoldersReadWithFiles", subfoldersOfEntries, {"B_folder", "c", "link_to_folder"}}),
    [](const auto& row) { return std::string(row.param.label); });

struct ListingErrorCase {
    const char* label;
    Lister list;
    // True writes a regular file named target where the folder should be, giving ENOTDIR; false
    // leaves nothing there, giving ENOENT.
    bool pathIsAFile;
    int expectedErrno;
};

void PrintTo(const ListingErrorCase& listing, std::ostream* out) {
    *out << listing.label;
}

class ListingErrorTable : public ::testing::TestWithParam<ListingErrorCase> {};

TEST_P(ListingErrorTable, ReportsTheErrorAndListsNothing) {
    TempFolder parent;
    if (GetParam().pathIsAFile) {
        parent.writeFile("target");
    }
    std::error_code error;

    const std::vector<RawName> names = GetParam().list(parent.pathOf("target"), error);

    // Only the number is compared, not the error category.
    EXPECT_EQ(error.value(), GetParam().expectedErrno) << error.message();
    EXPECT_TRUE(names.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ListingErrorTable,
    ::testing::Values(
        ListingErrorCase{"FilesOfMissingFolder", platform::listFolderFiles, false, ENOENT},
        ListingErrorCase{"FilesOfAFile", platform::listFolderFiles, true, ENOTDIR},
        ListingErrorCase{"SubfoldersOfMissingFolder", platform::listSubfolders, false, ENOENT},
        ListingErrorCase{"SubfoldersOfAFile", platform::listSubfolders, true, ENOTDIR},
        ListingErrorCase{"BothOfMissingFolder", filesOfEntries, false, ENOENT},
        ListingErrorCase{"BothOfAFile", subfoldersOfEntries, true, ENOTDIR}),
    [](const auto& row) { return std::string(row.param.label); });

TEST(ListFolderFiles, EmptyFolderGivesEmptyListWithoutError) {
    TempFolder folder;
    std::error_code error;
    EXPECT_TRUE(platform::listFolderFiles(folder.path(), error).empty());
    EXPECT_FALSE(error);
}

// Many names that share long beginnings and differ in case, so that the order is decided past
// the first eight bytes, by length, and by the raw bytes of names equal but for case.
TEST(ListFolderFiles, OrderMatchesLessCaseInsensitiveForManyNames) {
    TempFolder folder;
    std::vector<RawName> names;
    for (const char* stem :
         {"abcdefgh",  "ABCDEFGH",  "abcdefgH", "abcdefg", "abcdefghi", "ABCDEFGHI", "Abcdefgh_",
          "abcdefgh~", "abcdefgh.", "ab",       "AB",      "a",         "B",         "b\xc3\xa9",
          "B\xc3\x89", "_x",        "[x",       "Zx",      "zx",        "0",         "~"}) {
        // 21 stems times six suffixes give 126 names, with several names that are equal but for
        // case.
        for (const char* suffix : {"", "1", "10", "2", "X", "x"}) {
            names.push_back(std::string(stem) + suffix);
        }
    }
    for (const RawName& name : names) {
        // Names equal but for case are written as separate files, so the folder must be
        // case-sensitive for all 126 to exist.
        folder.writeFile(name);
    }
    // The expected order comes from sorting with the comparator itself, so the listing must match
    // it exactly, including the ties that raw bytes break.
    std::sort(names.begin(), names.end(), platform::lessCaseInsensitive);
    std::error_code error;

    EXPECT_EQ(platform::listFolderFiles(folder.path(), error), names);
}

struct OrderCase {
    const char* left;
    const char* right;
    bool less;
};

void PrintTo(const OrderCase& pair, std::ostream* out) {
    *out << ::testing::PrintToString(std::string(pair.left)) << " < "
         << ::testing::PrintToString(std::string(pair.right));
}

class LessCaseInsensitiveTable : public ::testing::TestWithParam<OrderCase> {};

TEST_P(LessCaseInsensitiveTable, ComparesWithAsciiLettersFolded) {
    EXPECT_EQ(platform::lessCaseInsensitive(GetParam().left, GetParam().right), GetParam().less)
        << '"' << GetParam().left << "\" < \"" << GetParam().right << '"';
}

// "a" < "B" holds only with folding, since raw 'B' (0x42) is below 'a' (0x61). "A" < "a" shows
// that names equal after folding fall back to raw bytes, and "\xc3\x89" < "\xc3\xa9" shows bytes
// above ASCII compared unfolded.
INSTANTIATE_TEST_SUITE_P(
    Pairs, LessCaseInsensitiveTable,
    ::testing::Values(OrderCase{"a", "B", true}, OrderCase{"B", "a", false},
                      OrderCase{"readme.txt", "README.TXU", true},
                      OrderCase{"abc", "ABCD", true},  // a beginning comes first
                      OrderCase{"ABCD", "abc", false},
                      OrderCase{"A", "a", true},  // equal but for case: raw bytes decide
                      OrderCase{"a", "A", false}, OrderCase{"same", "same", false},
                      OrderCase{"z", "\xc3\xa9", true},  // bytes above ASCII are not folded
                      OrderCase{"\xc3\x89", "\xc3\xa9", true}, OrderCase{"", "a", true},
                      OrderCase{"a", "", false}));

// Holds how many files to make, the room given, and the expected split; e.g. {4, 3, 3, 1} lists
// three names and leaves one unlisted.
struct LimitRow {
    int files;
    std::size_t limit;
    std::size_t listed;
    std::size_t unlisted;
};

void PrintTo(const LimitRow& row, std::ostream* out) {
    *out << row.files << " files, room for " << row.limit;
}

class ListUpToALimit : public ::testing::TestWithParam<LimitRow> {};

TEST_P(ListUpToALimit, ListsTheFirstInOrderAndCountsTheRest) {
    const LimitRow& row = GetParam();
    testsupport::TempFolder folder;
    for (int index = 0; index < row.files; ++index) {
        // F100, F101 and so on all have the same length, so their case-insensitive order is their
        // creation order.
        folder.writeFile("F" + std::to_string(100 + index));
    }
    // The subfolder must not be counted, so total is checked against files alone.
    folder.makeFolder("Sub");
    std::error_code error;
    const platform::LimitedFileListing listing =
        platform::listFolderFilesUpTo(folder.path(), row.limit, error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(listing.names.size(), row.listed);
    EXPECT_EQ(listing.total, static_cast<std::size_t>(row.files));
    EXPECT_EQ(listing.unlisted(), row.unlisted);
    const std::vector<platform::RawName> all = platform::listFolderFiles(folder.path(), error);
    // The limited names must be the first ones of the full sorted listing, not just any of its
    // entries.
    EXPECT_EQ(listing.names, std::vector<platform::RawName>(
                                 all.begin(), all.begin() + static_cast<long>(row.listed)));
}

// A limit of zero lists nothing but still counts all five files as unlisted.
INSTANTIATE_TEST_SUITE_P(Limits, ListUpToALimit,
                         ::testing::Values(LimitRow{0, 3, 0, 0}, LimitRow{2, 3, 2, 0},
                                           LimitRow{3, 3, 3, 0}, LimitRow{4, 3, 3, 1},
                                           LimitRow{10, 3, 3, 7}, LimitRow{5, 0, 0, 5}));

TEST(PathSeparator, IsSlash) {
    EXPECT_EQ(platform::pathSeparator(), '/');
}

}  // namespace
