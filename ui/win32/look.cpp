/*
 * Turns form data into Win32 drawing values. It maps designed colours to COLORREFs, twips to pixel
 * rectangles, client sizes to outer window sizes, and stock ids to small icons. It also finds a
 * window's DPI and keeps a per-DPI cache of GDI fonts keyed by each Font object's address.
 * windowDpi() and windowSizeFor() look up their newer system functions once and fall back when
 * these are absent.
 */
#include "ui/win32/look.h"

#include "forms/twips.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

COLORREF colourRef(forms::Colour colour) {
    if (forms::isSystemColour(colour)) {
        // Only the low byte is passed on, as the system colour index.
        return GetSysColor(static_cast<int>(colour & 0xFFu));
    }
    // Any other value is split into its red, green and blue parts.
    return RGB(forms::red(colour), forms::green(colour), forms::blue(colour));
}

int pixels(double twips, int dpi) {
    return forms::twips::toPixels(twips, dpi);
}

RECT controlRect(const forms::Control& control, int dpi) {
    return controlRect(control, dpi, control.width);
}

RECT controlRect(const forms::Control& control, int dpi, double widthTwips) {
    const int left = pixels(control.left, dpi);
    const int top = pixels(control.top, dpi);
    return RECT{left, top, left + pixels(widthTwips, dpi), top + pixels(control.height, dpi)};
}

int windowDpi(HWND hwnd) {
    // GetDpiForWindow exists from Windows 10 1607 on; older systems have one DPI for all.
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    // Resolved once and kept in a static for every later call.
    static const auto getDpiForWindow =
        reinterpret_cast<GetDpiForWindowFn>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (getDpiForWindow != nullptr && hwnd != nullptr) {
        if (const UINT dpi = getDpiForWindow(hwnd); dpi != 0) {
            return static_cast<int>(dpi);
        }
    }
    const HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    // The screen DC's vertical DPI is used. A result that is not positive falls back to 96.
    return dpi > 0 ? dpi : 96;
}

FontSet::~FontSet() {
    // Reuses setDpi() to delete every cached font.
    setDpi(dpi_);
}

void FontSet::setDpi(int dpi) {
    for (auto& entry : fonts_) {
        DeleteObject(entry.second);
    }
    fonts_.clear();
    dpi_ = dpi;
}

HFONT FontSet::font(const forms::Font& font, bool underline, bool crisp) {
    // The key is the Font's address, so each Font object gets its own HFONTs, and it must stay at
    // one address while cached.
    const auto key = std::make_tuple(static_cast<const void*>(&font), underline, crisp);
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    const std::wstring face = widen(font.face);
    const HFONT made =
        CreateFontW(-MulDiv(font.points, dpi_, 72), 0, 0, 0, FW_NORMAL, font.italic ? TRUE : FALSE,
                    (font.underline || underline) ? TRUE : FALSE, FALSE,
                    static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    static_cast<DWORD>(crisp ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY),
                    DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    fonts_.emplace(key, made);
    return made;
}

SIZE windowSizeFor(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    RECT bounds{0, 0, clientWidth, clientHeight};
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    // Looked up once. Without it, the frame is measured at the system DPI instead of `dpi`.
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi != nullptr) {
        // FALSE: the window has no menu bar in the measured frame.
        adjustForDpi(&bounds, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
    }
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

HICON stockSmallIcon(SHSTOCKICONID id) {
    HICON icon = nullptr;
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof(info);
    // A failed call, or a success with no icon, goes on to the resource fallback.
    if (SUCCEEDED(SHGetStockIconInfo(id, SHGSI_ICON | SHGSI_SMALLICON, &info))) {
        icon = info.hIcon;
    }
    if (icon == nullptr) {
        if (const HMODULE shell = GetModuleHandleW(L"shell32.dll")) {
            // The fallback size is the system's small-icon metric, not one scaled for a particular
            // window.
            const int size = GetSystemMetrics(SM_CXSMICON);
            icon = static_cast<HICON>(LoadImageW(shell, MAKEINTRESOURCEW(static_cast<int>(id) + 1),
                                                 IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        }
    }
    return icon;
}

}  // namespace ui::win32
