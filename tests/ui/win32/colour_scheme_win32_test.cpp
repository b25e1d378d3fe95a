// The Windows windows under a light and a dark desktop scheme (the process's system colours set
// with SetSysColors and restored afterwards): the meter's percentage, the about window's
// copyright notice and the selected-file count are painted in the colours forms::textColours
// gives, which stay readable.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "forms/about_form.h"
#include "forms/colour_scheme.h"
#include "forms/main_form.h"
#include "ui/win32/about_window.h"
#include "ui/win32/colour.h"
#include "window_driver.h"

namespace {

using win32test::WindowInFolder;

constexpr std::array kSchemeElements = {COLOR_WINDOWTEXT, COLOR_BTNFACE, COLOR_HIGHLIGHT,
                                        COLOR_WINDOW,     COLOR_BTNTEXT, COLOR_HIGHLIGHTTEXT};

struct Scheme {
    const char* description;
    std::array<COLORREF, kSchemeElements.size()> colours;
};

// The desktop's colours set for the length of a scope, then given back.
class SystemColoursSet {
public:
    explicit SystemColoursSet(const Scheme& scheme) {
        for (std::size_t i = 0; i < kSchemeElements.size(); ++i) {
            saved_[i] = GetSysColor(kSchemeElements[i]);
        }
        set(scheme.colours);
    }
    ~SystemColoursSet() { set(saved_); }
    SystemColoursSet(const SystemColoursSet&) = delete;
    SystemColoursSet& operator=(const SystemColoursSet&) = delete;

private:
    static void set(const std::array<COLORREF, kSchemeElements.size()>& colours) {
        SetSysColors(static_cast<int>(kSchemeElements.size()), kSchemeElements.data(),
                     colours.data());
    }
    std::array<COLORREF, kSchemeElements.size()> saved_{};
};

// How far `pixel` lies from `from` towards `to` (0..1, per channel), or a negative value where
// it is no blend of the two: text smoothed onto its background is such a blend everywhere.
double shareTowards(COLORREF pixel, COLORREF from, COLORREF to) {
    double share = 0.0;
    const auto channel = [&](int p, int f, int t) {
        if (p < std::min(f, t) - 2 || p > std::max(f, t) + 2) {
            return false;
        }
        if (std::abs(t - f) >= 32) {
            share = std::max(share, static_cast<double>(p - f) / (t - f));
        }
        return true;
    };
    const bool blend = channel(GetRValue(pixel), GetRValue(from), GetRValue(to)) &&
                       channel(GetGValue(pixel), GetGValue(from), GetGValue(to)) &&
                       channel(GetBValue(pixel), GetBValue(from), GetBValue(to));
    return blend ? share : -1.0;
}

// The label's box holds its background and its text (smoothed onto the background) and nothing
// else, the text is really inked, the free corner is bare background, and the pair is readable.
void expectLabelPainted(const win32test::PixelCanvas& canvas, const RECT& box,
                        const forms::TextColours& expected, const POINT& bare) {
    const COLORREF text = ui::win32::colourRef(expected.text);
    const COLORREF background = ui::win32::colourRef(expected.background);
    EXPECT_GE(forms::contrastRatio(expected.text, expected.background), forms::kReadableContrast);
    EXPECT_EQ(canvas.colour(bare.x, bare.y), background);
    double inked = 0.0;
    for (int y = box.top; y < box.bottom; ++y) {
        for (int x = box.left; x < box.right; ++x) {
            const double share = shareTowards(canvas.colour(x, y), background, text);
            ASSERT_GE(share, 0.0) << "pixel " << x << "," << y << " is " << std::hex
                                  << canvas.colour(x, y) << ", no blend of " << background
                                  << " and " << text;
            inked = std::max(inked, share);
        }
    }
    EXPECT_GE(inked, 0.25) << "the text is hardly drawn";
}

class ColourSchemeWin32Test : public testing::TestWithParam<Scheme> {};

TEST_P(ColourSchemeWin32Test, TheMetersPercentageKeepsItsDesignedColours) {
    const SystemColoursSet scheme(GetParam());
    WindowInFolder test({"a.txt"});
    ui::win32::MainWindow& window = test.window();
    RECT client{};
    GetClientRect(window.meter().hwnd(), &client);
    win32test::PixelCanvas canvas(client.right, client.bottom);
    ASSERT_TRUE(canvas.valid());
    window.meter().render(canvas.dc());
    GdiFlush();

    const forms::Window& form = forms::mainForm();
    const forms::Control& percentage =
        form.controls[ui::win32::rowIndex(forms::MainControl::Lbl_ProcNum)];
    const forms::TextColours expected = ui::win32::labelColours(form, percentage);
    // The meter's box is the light face the design put the fixed-colour percentage on.
    EXPECT_EQ(expected.background, forms::kWindowsLightColours.buttonFace);
    // No run yet: the bar has width 0; inside the border, the right end is bare.
    // Off the border lines (ProgBorder) that the percentage's box touches.
    RECT box = window.controlRect(forms::MainControl::Lbl_ProcNum);
    InflateRect(&box, -2, -1);
    expectLabelPainted(canvas, box, expected, POINT{client.right - 6, client.bottom / 2});
}

TEST_P(ColourSchemeWin32Test, TheAboutWindowsNoticeIsReadable) {
    const SystemColoursSet scheme(GetParam());
    bool checked = false;
    ui::win32::MainWindowServices services;
    services.aboutShown = [&](ui::win32::AboutWindow& about) {
        RECT client{};
        GetClientRect(about.hwnd(), &client);
        win32test::PixelCanvas canvas(client.right, client.bottom);
        ASSERT_TRUE(canvas.valid());
        SendMessageW(about.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()),
                     PRF_CLIENT);
        GdiFlush();
        const forms::Window& form = forms::aboutForm();
        const forms::Control& notice =
            form.controls[ui::win32::rowIndex(forms::AboutControl::Lbl_CopyRight)];
        const forms::TextColours expected = ui::win32::labelColours(form, notice);
        const RECT box = about.controlRect(forms::AboutControl::Lbl_CopyRight);
        expectLabelPainted(canvas, box, expected, POINT{1, client.bottom - 2});
        checked = true;
        about.close();
    };
    WindowInFolder test({"a.txt"}, services);
    test.click(forms::MainControl::Command3);
    EXPECT_TRUE(checked);
}

// The count beside "选择文件数：" and the window's own background follow the desktop, and the
// count stays readable on it.
TEST_P(ColourSchemeWin32Test, TheCountFollowsTheDesktopAndStaysReadable) {
    const SystemColoursSet scheme(GetParam());
    WindowInFolder test({"a.txt"});
    ui::win32::MainWindow& window = test.window();
    RECT client{};
    GetClientRect(window.hwnd(), &client);
    win32test::PixelCanvas canvas(client.right, client.bottom);
    ASSERT_TRUE(canvas.valid());
    SendMessageW(window.hwnd(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas.dc()), PRF_CLIENT);
    GdiFlush();
    const forms::Window& form = forms::mainForm();
    const forms::TextColours expected = ui::win32::labelColours(
        form, form.controls[ui::win32::rowIndex(forms::MainControl::Mess2)]);
    EXPECT_EQ(expected.background, GetSysColor(COLOR_BTNFACE));
    const RECT box = window.controlRect(forms::MainControl::Mess2);
    expectLabelPainted(canvas, box, expected, POINT{box.right - 1, box.bottom - 1});
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Schemes, ColourSchemeWin32Test, testing::Values(
    //                        window text      face                     highlight               window                   button text      highlight text
    Scheme{"light", {{RGB(0, 0, 0),       RGB(0xF0, 0xF0, 0xF0), RGB(0x00, 0x78, 0xD7), RGB(0xFF, 0xFF, 0xFF), RGB(0, 0, 0),       RGB(0xFF, 0xFF, 0xFF)}}},
    Scheme{"dark",  {{RGB(0xFF, 0xFF, 0xFF), RGB(0x20, 0x20, 0x20), RGB(0x33, 0x33, 0x99), RGB(0x10, 0x10, 0x10), RGB(0xFF, 0xFF, 0xFF), RGB(0xFF, 0xFF, 0xFF)}}}),
    [](const testing::TestParamInfo<Scheme>& row) { return std::string(row.param.description); });
// clang-format on

}  // namespace
