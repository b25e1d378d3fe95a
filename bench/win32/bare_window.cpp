// The baseline of the Windows program's start-up: a bare Win32 window of the main window's size
// and caption holding every caption of the main form as a plain system control (a button, a
// check box or a static text) in the same fonts ("宋体" 9 points, the banner's 15 points italic),
// at the form's places. No lists, no folder listing, no owner drawing, no core. Reports when it
// was shown and painted, or its peak working set, and ends; see launch_probe.h.
#include <windows.h>

#include <commctrl.h>

#include <map>
#include <string>

#include "forms/main_form.h"
#include "launch_probe.h"

namespace {

std::wstring widen(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
    return wide;
}

int pixels(int twips, int dpi) {
    return MulDiv(twips, dpi, 1440);
}

LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR commandLine,
                    int showCommand) {
    bench::win32::Stamps stamps;
    stamps.mark("entered");
    const bench::win32::LaunchMode mode = bench::win32::launchMode(commandLine);
    if (mode == bench::win32::LaunchMode::Invalid) {
        return 2;
    }
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
    stamps.mark("controls");

    const forms::Window& form = forms::mainForm();
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = L"BareCaptionsWindow";
    RegisterClassExW(&windowClass);

    constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    RECT bounds{0, 0, pixels(form.clientWidth, dpi), pixels(form.clientHeight, dpi)};
    AdjustWindowRectEx(&bounds, kStyle, FALSE, 0);
    const HWND window =
        CreateWindowExW(0, windowClass.lpszClassName, widen(form.caption).c_str(), kStyle,
                        CW_USEDEFAULT, CW_USEDEFAULT, bounds.right - bounds.left,
                        bounds.bottom - bounds.top, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) {
        return 3;
    }

    // One font per face and size of the form, as the program makes them.
    std::map<const forms::Font*, HFONT> fonts;
    const auto fontOf = [&](const forms::Font* font) {
        HFONT& made = fonts[font];
        if (made == nullptr) {
            made = CreateFontW(-MulDiv(font->points, dpi, 72), 0, 0, 0, FW_NORMAL,
                               font->italic ? TRUE : FALSE, font->underline ? TRUE : FALSE, FALSE,
                               static_cast<DWORD>(font->charset), OUT_DEFAULT_PRECIS,
                               CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               widen(font->face).c_str());
        }
        return made;
    };
    for (const forms::Control& control : form.controls) {
        if (control.caption.empty()) {
            continue;
        }
        int left = control.left;
        int top = control.top;
        for (const forms::Control& container : form.controls) {
            if (!control.container.empty() && container.name == control.container) {
                left += container.left;
                top += container.top;
            }
        }
        const wchar_t* className = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        if (control.kind == forms::ControlKind::CommandButton) {
            className = L"BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON;
        } else if (control.kind == forms::ControlKind::CheckBox) {
            className = L"BUTTON";
            style |= WS_TABSTOP | BS_3STATE;
        }
        const HWND made =
            CreateWindowExW(0, className, widen(control.caption).c_str(), style, pixels(left, dpi),
                            pixels(top, dpi), pixels(control.width, dpi),
                            pixels(control.height, dpi), window, nullptr, instance, nullptr);
        const forms::Font* font = control.look.font != nullptr ? control.look.font : form.font;
        SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(fontOf(font)), FALSE);
    }

    stamps.mark("created");
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    bench::win32::reportShown(mode, stamps);
}
