/*
 * Gathers the Win32 helpers of the front end: text conversion, creating and placing child windows,
 * and the Window base class. Window's static procedure routes each message to its C++ object
 * through GWLP_USERDATA. create passes this as the creation parameter, the procedure stores it on
 * WM_NCCREATE and clears it on WM_NCDESTROY, and the destructor clears it before destroying a
 * window that is still alive.
 */
#include "ui/win32/win_gui.h"

#include "platform/wide_text.h"

namespace ui::win32 {

std::wstring widen(std::string_view text) {
    return platform::wideText(text);
}

std::string narrow(std::wstring_view text) {
    return platform::narrowText(text);
}

HWND createControl(const CreateControlArgs& args) {
    const RECT& r = args.bounds;
    // WS_CHILD and WS_VISIBLE are always added; the child id travels in the HMENU parameter.
    HWND hwnd = CreateWindowExW(args.exStyle, args.className, args.text.c_str(),
                                WS_CHILD | WS_VISIBLE | args.style, r.left, r.top, r.right - r.left,
                                r.bottom - r.top, args.parent,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id)),
                                GetModuleHandleW(nullptr), args.createParam);
    // FALSE skips an immediate redraw; the control uses the font from its next paint on.
    if (hwnd != nullptr && args.font != nullptr) {
        SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(args.font), FALSE);
    }
    return hwnd;
}

RECT boundsInParent(HWND hwnd) {
    RECT bounds{};
    GetWindowRect(hwnd, &bounds);
    // Maps both corners at once by treating the RECT as two POINTs.
    MapWindowPoints(HWND_DESKTOP, GetParent(hwnd), reinterpret_cast<POINT*>(&bounds), 2);
    return bounds;
}

void moveChild(HWND hwnd, const RECT& bounds) {
    const RECT now = boundsInParent(hwnd);
    // Skips MoveWindow when nothing changed, which avoids a needless repaint and resize.
    if (EqualRect(&now, &bounds) == FALSE) {
        MoveWindow(hwnd, bounds.left, bounds.top, bounds.right - bounds.left,
                   bounds.bottom - bounds.top, TRUE);
    }
}

void placeWithClientSize(HWND hwnd, int left, int top, int clientWidth, int clientHeight) {
    RECT window{};
    RECT client{};
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    // The frame as it is now; a second round corrects a frame that changed with the size.
    for (int round = 0; round < 2; ++round) {
        const int frameWidth = (window.right - window.left) - (client.right - client.left);
        const int frameHeight = (window.bottom - window.top) - (client.bottom - client.top);
        SetWindowPos(hwnd, nullptr, left, top, clientWidth + frameWidth, clientHeight + frameHeight,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        if (client.right == clientWidth && client.bottom == clientHeight) {
            break;
        }
    }
}

Window::~Window() {
    if (hwnd_ != nullptr) {
        // Clearing the pointer first sends every message during DestroyWindow to DefWindowProcW
        // instead of to an object that is being destroyed.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
}

void Window::registerClass(const wchar_t* className, HBRUSH background, HICON icon,
                           UINT classStyle) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    // A class that is already registered is kept as it is, so later calls with another brush or
    // icon change nothing.
    if (GetClassInfoExW(GetModuleHandleW(nullptr), className, &existing)) {
        return;
    }
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = classStyle;
    windowClass.lpfnWndProc = &Window::procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = icon;
    windowClass.hIconSm = icon;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = className;
    RegisterClassExW(&windowClass);
}

HWND Window::create(const wchar_t* className, const std::wstring& title, DWORD style, DWORD exStyle,
                    const RECT& bounds, HWND parent, int id) {
    return CreateWindowExW(exStyle, className, title.c_str(), style, bounds.left, bounds.top,
                           bounds.right - bounds.left, bounds.bottom - bounds.top, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), this);
}

LRESULT Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    return defaultHandle(message, wParam, lParam);
}

LRESULT CALLBACK Window::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Messages that come before WM_NCCREATE find no pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* self = static_cast<Window*>(create->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    const LRESULT result = self->handle(message, wParam, lParam);
    // Cleared only after handle has seen WM_NCDESTROY; resetting hwnd_ keeps the destructor from
    // destroying the window again.
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
    }
    return result;
}

}  // namespace ui::win32
