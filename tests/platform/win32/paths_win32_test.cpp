/*
 * Checks the Windows path rules. folderPrefix and joinPath add a backslash only when the path
 * lacks a trailing one. The shared PathRules suite is run with Windows rows, each named by
 * pathRowName. Drive text for messages is upper-cased in full, including its label.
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

// Traced through the first two checks: "C:\" already ends in a backslash and comes back unchanged,
// while "C:\Users" gains one. joinPath on a share root that already ends in a backslash does not
// double it.
TEST(PathsWin32Test, FolderPrefixAddsExactlyOneBackslash) {
    EXPECT_EQ(platform::folderPrefix("C:\\"), "C:\\");
    EXPECT_EQ(platform::folderPrefix("C:\\Users"), "C:\\Users\\");
    EXPECT_EQ(platform::joinPath("C:\\Users", "a b"), "C:\\Users\\a b");
    EXPECT_EQ(platform::joinPath("\\\\server\\share\\", "x"), "\\\\server\\share\\x");
}

// The rows cover dot and dot-dot segments being resolved, dot-dot stopping at the drive root, and
// a share root that keeps its trailing backslash. Rows marked false expect every derived string to
// be empty.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathRules,
    testing::Values(
        PathRow{"drive root", "C:\\", true, "C:\\", "C:\\", "C:\\", {}},
        PathRow{"two folders",
                "c:\\Users\\Anna",
                true,
                "c:\\",
                "c:\\Users\\Anna",
                "c:\\Users",
                {"Users", "Anna"}},
        PathRow{"forward slashes", "D:/a/./b/../c/", true, "D:\\", "D:\\a\\c", "D:\\a", {"a", "c"}},
        PathRow{"dot-dot never above the root", "C:\\..\\..", true, "C:\\", "C:\\", "C:\\", {}},
        PathRow{"network share",
                "\\\\server\\share\\docs",
                true,
                "\\\\server\\share\\",
                "\\\\server\\share\\docs",
                "\\\\server\\share\\",
                {"docs"}},
        PathRow{"drive without a backslash", "C:Users", false, "", "", "", {}},
        PathRow{"server without a share", "\\\\server", false, "", "", "", {}},
        PathRow{"relative", "Users\\Anna", false, "", "", "", {}}),
    testsupport::pathRowName);

// Letters beyond ASCII, written as their multi-byte UTF-8 forms, must be upper-cased as well.
TEST(PathsWin32Test, DriveTextForMessageIsUpperCase) {
    EXPECT_EQ(platform::driveTextForMessage("c: [system]"), "C: [SYSTEM]");
    EXPECT_EQ(platform::driveTextForMessage("d: [d\xC3\xA9p\xC3\xB4t]"),
              "D: [D\xC3\x89P\xC3\x94T]");
}

}  // namespace
