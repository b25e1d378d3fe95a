// The meter of the Windows main window, painted into a bitmap: the bar drawn with pen OR NOT
// destination over the percentage, so that text under the bar is white and text beside it keeps
// the fill colour, with no other colour anywhere (no anti-aliased fringe).
#include <windows.h>

#include <gtest/gtest.h>

#include <set>

#include "core/progress.h"
#include "ui/win32/colour.h"
#include "window_driver.h"

namespace {

using win32test::WindowInFolder;

constexpr COLORREF kFill = RGB(0x12, 0x46, 0x85);  // &H00854612&

struct MeterRow {
    const char* description;
    int processed;
    int total;
    const wchar_t* caption;
    bool textUnderBar;   // some text pixels lie under the bar (white)
    bool textBesideBar;  // some text pixels lie beside it (fill colour)
};

class ProgressMeterWin32Test : public testing::TestWithParam<MeterRow> {};

TEST_P(ProgressMeterWin32Test, OnlyTheColoursOfTheDesign) {
    const MeterRow& row = GetParam();
    WindowInFolder test({"a.txt"});
    ui::win32::MainWindow& window = test.window();
    window.state().TotalFiles = static_cast<std::int16_t>(row.total);
    core::UpdateProgress(window, window.state(), row.processed);
    ASSERT_EQ(window.caption(forms::MainControl::Lbl_ProcNum), row.caption);

    RECT client{};
    GetClientRect(window.meter().hwnd(), &client);
    win32test::PixelCanvas canvas(client.right, client.bottom);
    ASSERT_TRUE(canvas.valid());
    window.meter().render(canvas.dc());
    GdiFlush();

    // The box's face is fixed with the fixed colours on it (the light scheme's face).
    const COLORREF face = ui::win32::backgroundRef(
        forms::mainForm(),
        &forms::mainForm().controls[ui::win32::rowIndex(forms::MainControl::Picture1)]);
    const COLORREF barOverFace = (kFill | ~face) & 0x00FFFFFF;
    const std::set<COLORREF> allowed = {face, kFill, RGB(0, 0, 0), RGB(255, 255, 255), barOverFace};
    const RECT text = window.controlRect(forms::MainControl::Lbl_ProcNum);
    const RECT bar = window.controlRect(forms::MainControl::Progress1);
    int whiteText = 0;
    int fillText = 0;
    for (int y = 0; y < client.bottom; ++y) {
        for (int x = 0; x < client.right; ++x) {
            const COLORREF colour = canvas.colour(x, y);
            ASSERT_TRUE(allowed.contains(colour))
                << "pixel " << x << "," << y << " is " << std::hex << colour;
            // Inside the text's box and off the border lines.
            const POINT point{x, y};
            if (PtInRect(&text, point) && y > 0 && y < text.bottom - 1 && x > 0 &&
                x < client.right - 3) {
                if (colour == RGB(255, 255, 255) && PtInRect(&bar, point)) {
                    ++whiteText;
                }
                if (colour == kFill && !PtInRect(&bar, point)) {
                    ++fillText;
                }
            }
        }
    }
    EXPECT_EQ(whiteText > 0, row.textUnderBar);
    EXPECT_EQ(fillText > 0, row.textBesideBar);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Progress, ProgressMeterWin32Test, testing::Values(
    MeterRow{"empty",    0, 1, L"0%",   false, true},
    MeterRow{"half",     1, 2, L"50%",  true,  true},
    MeterRow{"full",     3, 3, L"100%", true,  false}),
    [](const testing::TestParamInfo<MeterRow>& row) { return row.param.description; });
// clang-format on

// A run whose every rename is slow (a network share) still repaints the meter after every entry:
// its painting is held back by time, never until the run ends.
TEST(ProgressMeterWin32Test, ASlowRunRepaintsAfterEveryEntry) {
    WindowInFolder test({"a.txt"});
    ui::win32::MainWindow& window = test.window();
    window.state().TotalFiles = 5;
    for (int done = 1; done <= 5; ++done) {
        const long long before = window.meter().paints();
        Sleep(40);  // the rename of one entry, longer than a frame
        core::UpdateProgress(window, window.state(), done);
        window.yield();
        EXPECT_EQ(window.meter().paints(), before + 1) << "after entry " << done;
    }
    EXPECT_EQ(window.caption(forms::MainControl::Lbl_ProcNum), L"100%");
}

}  // namespace
