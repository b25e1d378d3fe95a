/*
 * Turns the mouse messages of a window with a surface into SurfaceEvents by hit-testing the
 * surface. It shows the hand cursor over controls that ask for it, reports every move and reports
 * presses and double clicks over a control. For each message it takes, it sets result and returns
 * true, so the window procedure returns at once.
 */
#include "ui/win32/surface_mouse.h"

#include <windowsx.h>

namespace ui::win32 {

core::MouseButton pressedButton(UINT message) {
    switch (message) {
        case WM_LBUTTONDOWN:
            return core::MouseButton::Left;
        case WM_RBUTTONDOWN:
            return core::MouseButton::Right;
        case WM_MBUTTONDOWN:
            return core::MouseButton::Middle;
        default:
            return core::MouseButton::Other;
    }
}

bool handleSurfaceMouse(HWND hwnd, const Surface& surface, const SurfaceEvents& events,
                        UINT message, WPARAM /*wParam*/, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_SETCURSOR: {
            // Only the client area gets the hand; returning false leaves the cursor over borders
            // to the default handling.
            if (LOWORD(lParam) != HTCLIENT) {
                return false;
            }
            POINT point{};
            // WM_SETCURSOR carries no position, so the cursor's screen position is read and mapped
            // into client coordinates.
            GetCursorPos(&point);
            ScreenToClient(hwnd, &point);
            const std::optional<std::size_t> row = surface.hitTest(point);
            if (!row || surface.control(*row).look.cursor != forms::Cursor::Hand) {
                return false;
            }
            // The hand cursor is the program's own resource 101.
            static const HCURSOR hand =
                LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
            // The static load happens once per process; when the program has no such resource, the
            // system's hand cursor is used.
            SetCursor(hand != nullptr ? hand : LoadCursorW(nullptr, IDC_HAND));
            result = TRUE;
            return true;
        }
        case WM_MOUSEMOVE:
            if (events.move) {
                const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
                // Also sent with nothing under the pointer, so a listener can clear a hover state.
                events.move(surface.hitTest(point));
            }
            result = 0;
            return true;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK: {
            const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            const std::optional<std::size_t> row = surface.hitTest(point);
            // A double click is a second press.
            const UINT press = message == WM_LBUTTONDBLCLK   ? WM_LBUTTONDOWN
                               : message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                               : message == WM_MBUTTONDBLCLK ? WM_MBUTTONDOWN
                                                             : message;
            // A press over the bare background, or with no listener, is still consumed.
            if (row && events.press) {
                events.press(*row, press);
            }
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

}  // namespace ui::win32
