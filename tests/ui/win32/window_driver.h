#pragma once

// Drives the real windows of the Windows program from a test: the main window over a real
// temporary folder, with every modal dialog and outside action answered by recorders.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/main_form.h"
#include "forms/twips.h"
#include "support/temp_folder.h"
#include "ui/win32/common_controls.h"
#include "ui/win32/geometry.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/win_gui.h"

namespace win32test {

// A message box as the window asked for it.
struct ShownMessage {
    std::wstring text;
    std::wstring title;
    UINT style;
};

// What the window asked of the outside world.
struct Recorder {
    std::vector<ShownMessage> messages;
    int websiteOpened = 0;
    int networkDialogs = 0;
    int processEnds = 0;
};

// A 32-bit top-down bitmap in a memory device context, to paint a window into and read its
// pixels back. It starts black, so that a window that paints nothing is seen.
class PixelCanvas {
public:
    PixelCanvas(int width, int height) : width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(info.bmiHeader);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;  // top-down rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        dc_ = CreateCompatibleDC(nullptr);
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (bitmap_ != nullptr) {
            pixels_ = static_cast<std::uint32_t*>(bits);
            std::fill_n(pixels_, static_cast<std::size_t>(width) * height, 0u);
            previous_ = SelectObject(dc_, bitmap_);
        }
    }
    ~PixelCanvas() {
        if (bitmap_ != nullptr) {
            SelectObject(dc_, previous_);
            DeleteObject(bitmap_);
        }
        DeleteDC(dc_);
    }
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    bool valid() const { return pixels_ != nullptr; }
    HDC dc() const { return dc_; }
    // The pixel at (x, y) as a COLORREF, once the drawing is flushed (GdiFlush).
    COLORREF colour(int x, int y) const {
        const std::uint32_t bgr = pixels_[static_cast<std::size_t>(y) * width_ + x];
        return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
    }

private:
    int width_;
    int height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    std::uint32_t* pixels_ = nullptr;
};

// The window's client area and every control of `form` where the table puts them at `dpi`; an
// auto-size label keeps its left and top and takes its caption's size. `rectOf` gives the
// rectangle of the control at a row as the window reports it.
inline void expectEveryControlAtItsRow(HWND window, const forms::Window& form, int dpi,
                                       const std::function<RECT(std::size_t row)>& rectOf) {
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, forms::twips::toPixels(form.clientWidth, dpi));
    EXPECT_EQ(client.bottom, forms::twips::toPixels(form.clientHeight, dpi));
    for (std::size_t row = 0; row < form.controls.size(); ++row) {
        const forms::Control& control = form.controls[row];
        const RECT expected = ui::win32::controlRect(control, dpi);
        const RECT actual = rectOf(row);
        EXPECT_EQ(actual.left, expected.left) << control.name;
        EXPECT_EQ(actual.top, expected.top) << control.name;
        if (control.look.autoSize) {
            EXPECT_GT(actual.right, actual.left) << control.name;
            continue;
        }
        EXPECT_EQ(actual.right, expected.right) << control.name;
        EXPECT_EQ(actual.bottom, expected.bottom) << control.name;
    }
}

// Runs every pending message, a few rounds so that messages posted while handling others run too.
inline void pump() {
    for (int round = 0; round < 5; ++round) {
        ui::win32::dispatchPending();
    }
}

// Sets or clears a key in the thread's keyboard state, which GetKeyState reads.
inline void holdKey(int key, bool down) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[key] = down ? 0x80 : 0x00;
    SetKeyboardState(state);
}

// Posts a key press to the window with the focus, as the keyboard would, and runs it through the
// program's message loop (its dialog manager included).
inline void pressKey(UINT virtualKey) {
    const HWND focus = GetFocus();
    PostMessageW(focus, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(focus, WM_KEYUP, virtualKey, 0xC0000001);
    pump();
}

// Alt and a letter: the system key message and its character, as the keyboard gives them.
inline void pressAlt(wchar_t letter) {
    const HWND focus = GetFocus();
    holdKey(VK_MENU, true);
    PostMessageW(focus, WM_SYSCHAR, static_cast<WPARAM>(letter), 0x20000001);
    pump();
    holdKey(VK_MENU, false);
}

// A main window in a fresh folder holding `files`, created and started as the program does it. Its
// runs keep their journals in a fresh folder of their own (journals()), never in the user's.
class WindowInFolder {
public:
    explicit WindowInFolder(const std::vector<std::string>& files,
                            ui::win32::MainWindowServices services = {})
        : recorder_(std::make_shared<Recorder>()) {
        for (const std::string& name : files) {
            folder_.writeFile(name);
        }
        wchar_t previous[MAX_PATH] = {};
        GetCurrentDirectoryW(MAX_PATH, previous);
        previousFolder_ = previous;
        SetCurrentDirectoryW(ui::win32::widen(folder_.path()).c_str());
        ui::win32::initialiseCommonControls();

        auto recorder = recorder_;
        if (!services.messageBox) {
            services.messageBox = [recorder](HWND, const std::wstring& text,
                                             const std::wstring& title, UINT style) {
                recorder->messages.push_back(ShownMessage{text, title, style});
                return IDOK;
            };
        }
        if (!services.openWebsite) {
            services.openWebsite = [recorder] { ++recorder->websiteOpened; };
        }
        if (!services.mapNetworkDrive) {
            services.mapNetworkDrive = [recorder](HWND) { ++recorder->networkDialogs; };
        }
        if (!services.endProcess) {
            services.endProcess = [recorder] { ++recorder->processEnds; };
        }
        if (services.journalFolder.empty()) {
            services.journalFolder = journals_.path();
        }
        services.quitOnClose = false;
        window_ = std::make_unique<ui::win32::MainWindow>(std::move(services));
        window_->setYieldInterval(std::chrono::nanoseconds(0));
        window_->create();
        window_->show(SW_SHOWNORMAL);
        SetForegroundWindow(window_->hwnd());
        window_->finishStartUp();
        pump();
    }

    ~WindowInFolder() {
        window_.reset();
        pump();
        SetCurrentDirectoryW(previousFolder_.c_str());
    }

    WindowInFolder(const WindowInFolder&) = delete;
    WindowInFolder& operator=(const WindowInFolder&) = delete;

    ui::win32::MainWindow& window() { return *window_; }
    const testsupport::TempFolder& folder() const { return folder_; }
    const testsupport::TempFolder& journals() const { return journals_; }
    Recorder& recorder() { return *recorder_; }

    HWND control(forms::MainControl row) const { return window_->control(row); }
    bool enabled(forms::MainControl row) const { return IsWindowEnabled(control(row)) != FALSE; }
    std::wstring countCaption() const { return window_->caption(forms::MainControl::Mess2); }
    int check1() const {
        return static_cast<int>(
            SendMessageW(control(forms::MainControl::Check1), BM_GETCHECK, 0, 0));
    }

    void click(forms::MainControl row) {
        SendMessageW(control(row), BM_CLICK, 0, 0);
        pump();
    }

    // A press and release of the left button over entry `index` of File1, with `keys` (MK_SHIFT,
    // MK_CONTROL) held.
    void clickEntry(int index, WPARAM keys = 0) {
        const HWND list = control(forms::MainControl::File1);
        RECT item{};
        SendMessageW(list, LB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&item));
        const LPARAM point = MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
        holdKey(VK_SHIFT, (keys & MK_SHIFT) != 0);
        holdKey(VK_CONTROL, (keys & MK_CONTROL) != 0);
        SendMessageW(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, point);
        SendMessageW(list, WM_LBUTTONUP, keys, point);
        pump();
        holdKey(VK_SHIFT, false);
        holdKey(VK_CONTROL, false);
    }

    int selectedEntries() const {
        return static_cast<int>(
            SendMessageW(control(forms::MainControl::File1), LB_GETSELCOUNT, 0, 0));
    }

    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (std::int16_t i = 0; i < window_->fileCount(); ++i) {
            names.push_back(window_->fileName(i));
        }
        return names;
    }

private:
    testsupport::TempFolder folder_;
    testsupport::TempFolder journals_;
    std::wstring previousFolder_;
    std::shared_ptr<Recorder> recorder_;
    std::unique_ptr<ui::win32::MainWindow> window_;
};

}  // namespace win32test
