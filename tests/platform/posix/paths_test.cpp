/*
 * Checks the POSIX path helpers. folderPrefix, pathSeparator and joinPath are tested directly, and
 * the shared PathRules suite gets a table of rows that each pair an input path with its expected
 * absolute flag, root, normalised form, parent and components. The last test checks that a mount
 * point is used unchanged in messages.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/param_name.h"
#include "support/path_rules.h"

namespace {

using testsupport::PathRow;
using testsupport::PathRules;

// A slash is added only when the folder lacks one, so "/" and "/media/usb/" come back as given
// while "/home/user" gains one.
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

// Normalising folds doubled slashes and "." away, and ".." removes one component: "/a/b/../c"
// becomes "/a/c" with parent "/a". At the root ".." has nothing to remove, so "/../.." stays "/".
// A relative or empty input is not absolute and gets empty root, form, parent and components.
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
    testsupport::pathRowName);

TEST(DriveTextForMessage, KeepsAMountPointAsItIs) {
    EXPECT_EQ(platform::driveTextForMessage("/media/Usb Stick"), "/media/Usb Stick");
}

}  // namespace
