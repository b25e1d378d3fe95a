/*
 * Checks the meter arithmetic on a 2925-twip bar and how UpdateProgress writes it to the view:
 * progressFor gives the bar width as a share of the full width and a caption with the percentage
 * rounded down, and UpdateProgress writes both, bar first.
 */
#include "core/progress.h"

#include <gtest/gtest.h>

#include "support/fake_main_window_view.h"

namespace {

struct ProgressRow {
    double processed;
    double total;
    float width;
    const char* caption;
};

class ProgressForTest : public testing::TestWithParam<ProgressRow> {};

TEST_P(ProgressForTest, BarWidthAndPercentage) {
    const ProgressRow& row = GetParam();
    // Width is 2925 * processed / total, so 2 of 3 gives 1950; the caption drops the fraction, so
    // 2 of 3 shows 66% rather than 67%.
    const core::ProgressDisplay display = core::progressFor(2925.0, row.processed, row.total);
    EXPECT_FLOAT_EQ(display.barWidthTwips, row.width);
    EXPECT_EQ(display.caption, row.caption);
}

INSTANTIATE_TEST_SUITE_P(
    Meter, ProgressForTest,
    testing::Values(ProgressRow{0, 1, 0.0f, "0%"}, ProgressRow{1, 3, 975.0f, "33%"},
                    ProgressRow{2, 3, 1950.0f, "66%"}, ProgressRow{3, 3, 2925.0f, "100%"},
                    // The quotient comes first: 0.57 * 100 is a hair below 57.
                    ProgressRow{57, 100, 1667.25f, "56%"}, ProgressRow{99, 100, 2895.75f, "99%"},
                    ProgressRow{1, 32767, 2925.0f / 32767.0f, "0%"},
                    ProgressRow{32766, 32767, 2925.0f * 32766.0f / 32767.0f, "99%"},
                    ProgressRow{32767, 32767, 2925.0f, "100%"}));

TEST(UpdateProgressTest, WritesTheBarThenTheCaption) {
    core::MainWindowState state;
    testsupport::FakeMainWindowView view;
    state.TotalFiles = 3;
    core::UpdateProgress(view, state, 1);
    ASSERT_EQ(view.log.size(), 2u);
    // rfind at position 0 only tests the prefix, so whatever follows 975 in the bar's value is not
    // pinned here.
    EXPECT_EQ(view.log[0].rfind("Progress1=975", 0), 0u) << view.log[0];
    EXPECT_EQ(view.log[1], "Lbl_ProcNum=33%");
}

}  // namespace
