#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/param_name.h"

namespace {

TEST(FolderPrefixTest, AddsExactlyOneSeparator) {
    EXPECT_EQ(platform::folderPrefix("/"), "/");
    EXPECT_EQ(platform::folderPrefix("/home/user"), "/home/user/");
    EXPECT_EQ(platform::folderPrefix("/media/usb/"), "/media/usb/");
}

TEST(PathSeparator, IsSlashInThePathRules) {
    EXPECT_EQ(platform::pathSeparator(), '/');
    EXPECT_EQ(platform::joinPath("/", "a"), "/a");
    EXPECT_EQ(platform::joinPath("/home", "a b"), "/home/a b");
}

struct PathRow {
    const char* what;
    std::string path;
    bool absolute;
    std::string root;
    std::string normalised;  // for absolute paths
    std::string parent;      // of the normalised path
    std::vector<std::string> names;
};

class PathRules : public testing::TestWithParam<PathRow> {};

TEST_P(PathRules, TakeThePathApart) {
    const PathRow& row = GetParam();
    EXPECT_EQ(platform::isAbsolutePath(row.path), row.absolute);
    EXPECT_EQ(platform::rootOf(row.path), row.root);
    if (!row.absolute) {
        return;
    }
    const std::string normalised = platform::normalizePath(row.path);
    EXPECT_EQ(normalised, row.normalised);
    EXPECT_EQ(platform::parentFolder(normalised), row.parent);
    EXPECT_EQ(platform::namesBelowRoot(normalised), row.names);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, PathRules,
    testing::Values(
        PathRow{"the root", "/", true, "/", "/", "/", {}},
        PathRow{"one folder", "/home", true, "/", "/home", "/", {"home"}},
        PathRow{"two folders", "/home/user", true, "/", "/home/user", "/home", {"home", "user"}},
        PathRow{
            "trailing slash", "/media/usb/", true, "/", "/media/usb", "/media", {"media", "usb"}},
        PathRow{"doubled slashes and dots",
                "//a/./b//c/",
                true,
                "/",
                "/a/b/c",
                "/a/b",
                {"a", "b", "c"}},
        PathRow{"dot-dot takes one back", "/a/b/../c", true, "/", "/a/c", "/a", {"a", "c"}},
        PathRow{"dot-dot never above the root", "/../..", true, "/", "/", "/", {}},
        PathRow{"a backslash is part of a name", "/a\\b", true, "/", "/a\\b", "/", {"a\\b"}},
        PathRow{"relative", "home/user", false, "", "", "", {}},
        PathRow{"empty", "", false, "", "", "", {}}),
    [](const testing::TestParamInfo<PathRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

TEST(DriveTextForMessage, KeepsAMountPointAsItIs) {
    EXPECT_EQ(platform::driveTextForMessage("/media/Usb Stick"), "/media/Usb Stick");
}

}  // namespace
