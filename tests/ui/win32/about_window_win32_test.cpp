// The Windows about window, opened for real from the main window's button and answered from
// inside its modal loop: its version label, Enter and the close box, the link's underline and
// press, its layout at two DPIs, and what it draws (through PrintWindow).
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "forms/about_form.h"
#include "forms/twips.h"
#include "ui/win32/about_window.h"
#include "window_driver.h"

namespace {

using forms::AboutControl;
using win32test::pressKey;
using win32test::pump;
using win32test::WindowInFolder;

// Opens the about window with Command3 and runs `answer` once it is up.
void openAbout(const std::function<void(ui::win32::AboutWindow&)>& answer, int* websiteOpened) {
    // The about window is modal, so its loop runs inside test.click; aboutShown runs answer while
    // it is up, and each answer below ends by closing it so the click can return.
    ui::win32::MainWindowServices services;
    services.aboutShown = answer;
    // With no counter given, openWebsite keeps the services' default.
    if (websiteOpened != nullptr) {
        services.openWebsite = [websiteOpened] { ++*websiteOpened; };
    }
    WindowInFolder test({"a.txt"}, services);
    test.click(forms::MainControl::Command3);
    // Once the modal window closes, its owner must be enabled again.
    EXPECT_TRUE(IsWindowEnabled(test.window().hwnd()));
}

// The window drawn into a bitmap of ours through PrintWindow, which asks it for WM_PRINTCLIENT:
// its client area has the form's white background, and the copyright notice is drawn on it.
TEST(AboutPaintingWin32Test, TheClientAreaIsWhiteWithTheNoticeDrawnOnIt) {
    // Set only at the end of answer; an ASSERT that fails inside the lambda returns from it early,
    // which leaves this false.
    bool checked = false;
    openAbout(
        [&](ui::win32::AboutWindow& window) {
            RECT client{};
            GetClientRect(window.hwnd(), &client);
            ASSERT_GT(client.right, 0);
            ASSERT_GT(client.bottom, 0);
            win32test::PixelCanvas canvas(client.right, client.bottom);
            ASSERT_TRUE(canvas.valid());
            EXPECT_TRUE(PrintWindow(window.hwnd(), canvas.dc(), PW_CLIENTONLY));
            // Completes the GDI calls batched on this thread before any pixel is read.
            GdiFlush();
            const auto at = [&](int x, int y) { return canvas.colour(x, y); };
            // The bottom-left corner is bare background.
            EXPECT_EQ(at(1, client.bottom - 2), RGB(255, 255, 255));
            // The notice: some pixels in its rectangle are not background.
            const RECT notice = window.controlRect(AboutControl::Lbl_CopyRight);
            ASSERT_FALSE(IsRectEmpty(&notice));
            int inked = 0;
            // Both loops are clipped to the client area, so pixels are read only where the canvas
            // exists.
            for (int y = notice.top; y < std::min<LONG>(notice.bottom, client.bottom); ++y) {
                for (int x = notice.left; x < std::min<LONG>(notice.right, client.right); ++x) {
                    if (at(x, y) != RGB(255, 255, 255)) {
                        ++inked;
                    }
                }
            }
            EXPECT_GT(inked, 0);
            checked = true;
            window.close();
        },
        nullptr);
    EXPECT_TRUE(checked);
}

// One way to close the window; description becomes the suffix of the test's name.
struct CloseRow {
    const char* description;
    std::function<void(ui::win32::AboutWindow&)> close;
};

class AboutClosingWin32Test : public testing::TestWithParam<CloseRow> {};

// The window is opened twice, and each time it must disable its owner, focus the OK button, have a
// dialog frame with no minimize, maximize or sizing, no taskbar entry of its own, and the main
// window as owner; about keeps the handle so IsWindow afterwards shows it was destroyed.
TEST_P(AboutClosingWin32Test, OpensModalWithItsVersionAndCloses) {
    int opened = 0;
    HWND about = nullptr;
    for (int time = 0; time < 2; ++time) {
        openAbout(
            [&](ui::win32::AboutWindow& window) {
                ++opened;
                about = window.hwnd();
                EXPECT_FALSE(IsWindowEnabled(window.owner()));
                EXPECT_EQ(GetFocus(), window.control(AboutControl::buttonok));
                // Built afresh each time: the version is appended once.
                EXPECT_EQ(window.caption(AboutControl::Label3), L"版本：1.00");
                // Holds up to 31 characters and a terminating null, plenty for the expected title.
                wchar_t title[32] = {};
                GetWindowTextW(window.hwnd(), title, 32);
                EXPECT_EQ(std::wstring(title), L"关于");
                const LONG style = GetWindowLongW(window.hwnd(), GWL_STYLE);
                const LONG exStyle = GetWindowLongW(window.hwnd(), GWL_EXSTYLE);
                EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0);
                EXPECT_NE(exStyle & WS_EX_DLGMODALFRAME, 0);
                // With WS_EX_APPWINDOW absent and an owner set, the window gets no taskbar button.
                EXPECT_EQ(exStyle & WS_EX_APPWINDOW, 0);
                EXPECT_EQ(GetWindow(window.hwnd(), GW_OWNER), window.owner());
                GetParam().close(window);
            },
            nullptr);
        // The handle from the last opening no longer names a window once the click has returned.
        EXPECT_FALSE(IsWindow(about));
    }
    EXPECT_EQ(opened, 2);
}

// Space closes it only because the OK button has focus, as checked above; SC_CLOSE is posted, so
// the window handles it from its own message loop after the answer returns. Descriptions use
// underscores, since gtest names allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ways, AboutClosingWin32Test,
    testing::Values(CloseRow{"enter", [](ui::win32::AboutWindow&) { pressKey(VK_RETURN); }},
                    CloseRow{"space_on_the_button",
                             [](ui::win32::AboutWindow&) { pressKey(VK_SPACE); }},
                    CloseRow{"close_box",
                             [](ui::win32::AboutWindow& window) {
                                 PostMessageW(window.hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
                             }}),
    [](const testing::TestParamInfo<CloseRow>& row) { return row.param.description; });

// Escape is pressed first and the window must still exist; Enter then closes it so the modal loop
// can end.
TEST(AboutWindowWin32Test, EscapeDoesNotCloseIt) {
    bool openAfterEscape = false;
    openAbout(
        [&](ui::win32::AboutWindow& window) {
            pressKey(VK_ESCAPE);
            openAfterEscape = IsWindow(window.hwnd()) != FALSE;
            pressKey(VK_RETURN);
        },
        nullptr);
    EXPECT_TRUE(openAfterEscape);
}

// The underline must be off at first, on over the link, kept when the pointer moves straight onto
// the OK button, and off over background. Of the five presses, only the plain and the shift left
// presses on the link open the site, giving 2.
TEST(AboutWindowWin32Test, LinkUnderlinesAndOpensTheWebsiteOnTheLeftButton) {
    int websiteOpened = 0;
    std::vector<bool> underline;
    int openedWhileOpen = -1;
    openAbout(
        [&](ui::win32::AboutWindow& window) {
            const RECT link = window.controlRect(AboutControl::visitsite);
            // Points 3 pixels inside the link's top-left corner; onBackground lies 20 pixels below
            // the link, in the window's client coordinates.
            const LPARAM onLink = MAKELPARAM(link.left + 3, link.top + 3);
            const LPARAM onBackground = MAKELPARAM(link.left + 3, link.bottom + 20);
            underline.push_back(window.linkUnderlined());
            SendMessageW(window.hwnd(), WM_MOUSEMOVE, 0, onLink);
            underline.push_back(window.linkUnderlined());
            // Straight onto the button: it stays underlined.
            SendMessageW(window.control(AboutControl::buttonok), WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
            underline.push_back(window.linkUnderlined());
            SendMessageW(window.hwnd(), WM_MOUSEMOVE, 0, onBackground);
            underline.push_back(window.linkUnderlined());
            SendMessageW(window.hwnd(), WM_RBUTTONDOWN, MK_RBUTTON, onLink);
            SendMessageW(window.hwnd(), WM_MBUTTONDOWN, MK_MBUTTON, onLink);
            SendMessageW(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, onLink);
            SendMessageW(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, onLink);
            SendMessageW(window.hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, onBackground);
            // Read before Enter, so only presses made while the window was open are counted.
            openedWhileOpen = websiteOpened;
            EXPECT_TRUE(IsWindow(window.hwnd()));
            pressKey(VK_RETURN);
        },
        &websiteOpened);
    EXPECT_EQ(underline, (std::vector<bool>{false, true, true, false}));
    EXPECT_EQ(openedWhileOpen, 2);
}

class AboutLayoutWin32Test : public testing::TestWithParam<int> {};

// If the window opened at another DPI, WM_DPICHANGED with the target DPI as both x and y and a
// suggested 600 by 400 rectangle rescales it, as Windows does when the DPI changes.
TEST_P(AboutLayoutWin32Test, EveryControlAtItsTableRow) {
    const int dpi = GetParam();
    openAbout(
        [&](ui::win32::AboutWindow& window) {
            if (window.dpi() != dpi) {
                RECT suggested{0, 0, 600, 400};
                SendMessageW(window.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                             reinterpret_cast<LPARAM>(&suggested));
            }
            EXPECT_EQ(window.dpi(), dpi);
            // Each row index of the form's table is cast to AboutControl, so that enum's values
            // must follow the table's row order.
            win32test::expectEveryControlAtItsRow(
                window.hwnd(), forms::aboutForm(), dpi, [&](std::size_t row) {
                    return window.controlRect(static_cast<AboutControl>(row));
                });
            pressKey(VK_RETURN);
        },
        nullptr);
}

// 96 DPI is 100% scaling and 144 is 150%; the tests are named dpi96 and dpi144.
INSTANTIATE_TEST_SUITE_P(Dpi, AboutLayoutWin32Test, testing::Values(96, 144),
                         [](const testing::TestParamInfo<int>& row) {
                             return "dpi" + std::to_string(row.param);
                         });

}  // namespace
