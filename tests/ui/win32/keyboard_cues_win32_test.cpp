// Keyboard cues of the Windows main window: its owner-drawn lists draw a focus rectangle only
// where the system shows keyboard cues (no ODS_NOFOCUSRECT), as the system's own lists do, and
// the window opened with the mouse hides them until the keyboard is used.
#include <windows.h>

#include <gtest/gtest.h>

#include <functional>

#include "window_driver.h"

namespace {

using win32test::WindowInFolder;

struct FocusRow {
    const char* description;
    std::function<void(ui::win32::MainWindow&, const DRAWITEMSTRUCT&)> draw;
    UINT controlType;
    UINT extraState;
    bool focusRectangle;
};

class ListFocusRectangleWin32Test : public testing::TestWithParam<FocusRow> {};

// The focused, unselected first row drawn into a bitmap: the rectangle's dots lie on its left
// column and top line, where neither icon nor text is drawn.
TEST_P(ListFocusRectangleWin32Test, DrawnOnlyWhereTheSystemShowsKeyboardCues) {
    const FocusRow& row = GetParam();
    WindowInFolder test({"a.txt"});
    constexpr int kWidth = 120;
    constexpr int kHeight = 18;
    win32test::PixelCanvas canvas(kWidth, kHeight);
    ASSERT_TRUE(canvas.valid());
    DRAWITEMSTRUCT item{};
    item.CtlType = row.controlType;
    item.itemID = 0;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = ODS_FOCUS | row.extraState;
    item.hDC = canvas.dc();
    item.rcItem = RECT{0, 0, kWidth, kHeight};
    row.draw(test.window(), item);
    GdiFlush();

    const COLORREF background = GetSysColor(COLOR_WINDOW);
    int dotted = 0;
    for (int x = 0; x < kWidth; ++x) {
        dotted += canvas.colour(x, 0) != background ? 1 : 0;
    }
    for (int y = 0; y < kHeight; ++y) {
        dotted += canvas.colour(0, y) != background ? 1 : 0;
    }
    if (row.focusRectangle) {
        EXPECT_GT(dotted, kWidth / 4);
    } else {
        EXPECT_EQ(dotted, 0);
    }
}

void drawFile1(ui::win32::MainWindow& window, const DRAWITEMSTRUCT& item) {
    window.File1.draw(item);
}
void drawDir1(ui::win32::MainWindow& window, const DRAWITEMSTRUCT& item) {
    window.Dir1.draw(item);
}
void drawDrive1(ui::win32::MainWindow& window, const DRAWITEMSTRUCT& item) {
    window.Drive1.draw(item);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lists, ListFocusRectangleWin32Test, testing::Values(
    FocusRow{"File1, cues shown",         drawFile1,  ODT_LISTBOX,  0,               true},
    FocusRow{"File1, cues hidden",        drawFile1,  ODT_LISTBOX,  ODS_NOFOCUSRECT, false},
    FocusRow{"Dir1, cues shown",          drawDir1,   ODT_LISTBOX,  0,               true},
    FocusRow{"Dir1, cues hidden",         drawDir1,   ODT_LISTBOX,  ODS_NOFOCUSRECT, false},
    FocusRow{"Drive1's list, cues shown", drawDrive1, ODT_COMBOBOX, 0,               true},
    FocusRow{"Drive1's list, cues hidden",drawDrive1, ODT_COMBOBOX, ODS_NOFOCUSRECT, false}),
    [](const testing::TestParamInfo<FocusRow>& row) { return std::to_string(row.index); });
// clang-format on

// Whether DefWindowProc keeps a window's keyboard-cue state, asked of a window of a plain class.
bool systemKeepsKeyboardCues() {
    WNDCLASSW plain{};
    plain.lpfnWndProc = DefWindowProcW;
    plain.lpszClassName = L"KeyboardCueProbe";
    RegisterClassW(&plain);
    const HWND probe = CreateWindowW(L"KeyboardCueProbe", L"", WS_POPUP, 0, 0, 1, 1, nullptr,
                                     nullptr, nullptr, nullptr);
    SendMessageW(probe, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    const bool kept = (SendMessageW(probe, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
    DestroyWindow(probe);
    return kept;
}

// Opened with the mouse, the window hides focus rectangles (the dialog manager's start); the
// first Tab, through the dialog manager, shows them in the window and in File1.
TEST(KeyboardCuesWin32Test, HiddenUntilTheKeyboardIsUsed) {
    if (!systemKeepsKeyboardCues()) {
        GTEST_SKIP() << "this system keeps no keyboard-cue state: WM_QUERYUISTATE answers 0 after "
                        "WM_CHANGEUISTATE(UIS_SET) on a plain DefWindowProc window (Wine 8.0)";
    }
    WindowInFolder test({"a.txt", "b.txt"});
    const HWND window = test.window().hwnd();
    const HWND file1 = test.control(forms::MainControl::File1);
    // A mouse click was the last input: the system initialises the window with hidden cues.
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
    win32test::pump();
    EXPECT_NE(SendMessageW(file1, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0);

    SetFocus(file1);
    win32test::pressKey(VK_TAB);
    EXPECT_EQ(SendMessageW(window, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0);
    EXPECT_EQ(SendMessageW(file1, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS, 0);
}

}  // namespace
