#include "ui/win32/pane.h"

#include "ui/win32/geometry.h"
#include "ui/win32/surface_painting.h"

namespace ui::win32 {

Pane::Pane(const forms::Window& form, const forms::Control& control, FontSet& fonts,
           SurfaceEvents events)
    : form_(form),
      control_(control),
      fonts_(fonts),
      surface_(form, control.name),
      events_(std::move(events)) {}

void Pane::create(HWND parent, int id) {
    registerClass(kClassName, nullptr, nullptr);
    DWORD style = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    if (forms::takesFocus(control_.kind)) {
        style |= WS_TABSTOP;
    }
    surface_.layout(fonts_);
    Window::create(kClassName, L"", style, 0, controlRect(control_, fonts_.dpi()), parent, id);
}

void Pane::render(HDC dc) const {
    RECT client{};
    GetClientRect(hwnd_, &client);
    renderSurface(dc, client, surface_, fonts_);
}

void Pane::relayout() {
    surface_.layout(fonts_);
    moveChild(hwnd_, controlRect(control_, fonts_.dpi()));
    // Its surface may have changed (the fonts of another DPI); before it is first shown there is
    // nothing to paint again.
    if (IsWindowVisible(hwnd_) != FALSE) {
        InvalidateRect(hwnd_, nullptr, FALSE);
    }
}

void Pane::invalidateCoalesced(const RECT& area) {
    if (IsRectEmpty(&area)) {
        return;
    }
    InvalidateRect(hwnd_, &area, FALSE);
    if (framePending_) {
        return;
    }
    const auto sinceLast = std::chrono::steady_clock::now() - lastPaint_;
    if (sinceLast >= kFrame) {
        return;  // the next round of the message loop paints it
    }
    // Painted less than a frame ago: hold the paint back until the frame is over.
    framePending_ = true;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kFrame - sinceLast);
    SetTimer(hwnd_, kFrameTimer, static_cast<UINT>(wait.count() > 0 ? wait.count() : 1), nullptr);
}

LRESULT Pane::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (handleSurfaceMouse(hwnd_, surface_, events_, message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_PAINT:
            if (framePending_) {
                // Not yet: the frame timer lets the paint through. Windows asks again only once
                // the region is invalidated anew, so validating here loses nothing.
                ValidateRect(hwnd_, nullptr);
                return 0;
            }
            paintSurface(hwnd_, surface_, fonts_);
            lastPaint_ = std::chrono::steady_clock::now();
            ++paints_;
            return 0;
        case WM_TIMER:
            if (wParam == kFrameTimer) {
                KillTimer(hwnd_, kFrameTimer);
                framePending_ = false;
                InvalidateRect(hwnd_, nullptr, FALSE);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_LBUTTONDOWN:
            break;
        default:
            break;
    }
    return defaultHandle(message, wParam, lParam);
}

}  // namespace ui::win32
