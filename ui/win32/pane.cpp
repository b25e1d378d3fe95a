#include "ui/win32/pane.h"

#include <commctrl.h>
#include <windowsx.h>

namespace ui::win32 {

void renderSurface(HDC dc, const RECT& client, const Surface& surface, FontSet& fonts) {
    const HBRUSH background = CreateSolidBrush(surface.background());
    FillRect(dc, &client, background);
    DeleteObject(background);
    surface.paint(dc, fonts);
}

void paintSurface(HWND hwnd, const Surface& surface, FontSet& fonts) {
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(hwnd, &paint);
    RECT client{};
    GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    if (width > 0 && height > 0) {
        const HDC memory = CreateCompatibleDC(dc);
        const HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
        const HGDIOBJ previous = SelectObject(memory, bitmap);
        renderSurface(memory, client, surface, fonts);
        BitBlt(dc, paint.rcPaint.left, paint.rcPaint.top, paint.rcPaint.right - paint.rcPaint.left,
               paint.rcPaint.bottom - paint.rcPaint.top, memory, paint.rcPaint.left,
               paint.rcPaint.top, SRCCOPY);
        SelectObject(memory, previous);
        DeleteObject(bitmap);
        DeleteDC(memory);
    }
    EndPaint(hwnd, &paint);
}

HWND createToolTips(HWND owner) {
    const HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    SetWindowPos(tips, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return tips;
}

void setToolTips(HWND tips, HWND container, const Surface& surface) {
    const auto& items = surface.items();
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index].control->look.toolTip.empty()) {
            continue;
        }
        std::wstring text = widen(items[index].control->look.toolTip);
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = container;
        tool.uId = index + 1;
        tool.rect = items[index].rect;
        // A tool that exists already only moves.
        TOOLINFOW existing = tool;
        if (SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&existing)) != 0) {
            SendMessageW(tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        } else {
            tool.lpszText = text.data();
            SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

bool handleSurfaceMouse(HWND hwnd, const Surface& surface, const SurfaceEvents& events,
                        UINT message, WPARAM /*wParam*/, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_SETCURSOR: {
            if (LOWORD(lParam) != HTCLIENT) {
                return false;
            }
            POINT point{};
            GetCursorPos(&point);
            ScreenToClient(hwnd, &point);
            const forms::Control* control = surface.hitTest(point);
            if (control == nullptr || control->look.cursor != forms::Cursor::Hand) {
                return false;
            }
            // The hand cursor is the program's own resource 101.
            static const HCURSOR hand =
                LoadCursorW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(101));
            SetCursor(hand != nullptr ? hand : LoadCursorW(nullptr, IDC_HAND));
            result = TRUE;
            return true;
        }
        case WM_MOUSEMOVE:
            if (events.move) {
                const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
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
            const forms::Control* control = surface.hitTest(point);
            // A double click is a second press.
            const UINT press = message == WM_LBUTTONDBLCLK   ? WM_LBUTTONDOWN
                               : message == WM_RBUTTONDBLCLK ? WM_RBUTTONDOWN
                               : message == WM_MBUTTONDBLCLK ? WM_MBUTTONDOWN
                                                             : message;
            if (control != nullptr && events.press) {
                events.press(*control, press);
            }
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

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
