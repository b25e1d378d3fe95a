/*
 * Converts a control's twips geometry to pixel rectangles at a given DPI, and turns a client size
 * into a window's outer size for its styles.
 */
#include "ui/win32/geometry.h"

#include "forms/twips.h"

namespace ui::win32 {

int pixels(double twips, int dpi) {
    return forms::twips::toPixels(twips, dpi);
}

RECT controlRect(const forms::Control& control, int dpi) {
    return controlRect(control, dpi, control.width);
}

RECT controlRect(const forms::Control& control, int dpi, double widthTwips) {
    const int left = pixels(control.left, dpi);
    const int top = pixels(control.top, dpi);
    // Width and height are rounded on their own, not as far edges, so a control keeps the same
    // pixel size wherever it sits. For example, 1440 twips at 96 DPI is always 96 pixels.
    return RECT{left, top, left + pixels(widthTwips, dpi), top + pixels(control.height, dpi)};
}

SIZE windowSizeFor(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi) {
    RECT bounds{0, 0, clientWidth, clientHeight};
    using AdjustForDpiFn = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    // The lookup is done once; on a system without this function the call falls back to the frame
    // at the system DPI.
    static const auto adjustForDpi = reinterpret_cast<AdjustForDpiFn>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
    if (adjustForDpi != nullptr) {
        adjustForDpi(&bounds, style, FALSE, exStyle, static_cast<UINT>(dpi));
    } else {
        AdjustWindowRectEx(&bounds, style, FALSE, exStyle);
    }
    // The adjusted rectangle extends left and up into negative values, so its span gives the outer
    // size.
    return SIZE{bounds.right - bounds.left, bounds.bottom - bounds.top};
}

}  // namespace ui::win32
