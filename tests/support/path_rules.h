#pragma once

// The path rules of platform/paths.h checked the same way on each system: every row a path, what
// the rules say of it, and the cases named after their descriptions. Each system's test gives
// its own rows to INSTANTIATE_TEST_SUITE_P(..., PathRules, ..., pathRowName).

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/paths.h"
#include "support/param_name.h"

namespace testsupport {

struct PathRow {
    const char* what;
    std::string path;
    bool absolute;
    std::string root;
    std::string normalised;  // for absolute paths
    std::string parent;      // of the normalised path
    std::vector<std::string> names;
};

inline void PrintTo(const PathRow& row, std::ostream* out) {
    *out << row.what;
}

inline std::string pathRowName(const testing::TestParamInfo<PathRow>& row) {
    return alphanumericName(row.param.what);
}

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

}  // namespace testsupport
