#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <string_view>

// A thin C++ layer over Win32: one way to create any control (CreateControlArgs), one small class
// per native control kind with a few inline wrappers, and a window base class whose window
// procedure forwards every message to the C++ object stored in GWLP_USERDATA.
namespace ui::win32 {

// UTF-8 (or WTF-8, for file names) to the UTF-16 the W calls take, and back. A text that is not
// WTF-8 comes out with U+FFFD where the bad bytes were.
std::wstring widen(std::string_view text);
std::string narrow(std::wstring_view text);

// The one way a control of ours takes its messages before its class does: SetWindowSubclass,
// with the object as the subclass's data. `Owner::subclassed(hwnd, message, wParam, lParam)`
// handles each message and passes what it leaves to DefSubclassProc. The subclass goes with the
// window, so the object may outlive it.
template <class Owner>
LRESULT CALLBACK subclassProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                   UINT_PTR /*id*/, DWORD_PTR data) {
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, &subclassProcedure<Owner>, 1);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return reinterpret_cast<Owner*>(data)->subclassed(hwnd, message, wParam, lParam);
}

template <class Owner>
void subclassControl(HWND hwnd, Owner* owner) {
    SetWindowSubclass(hwnd, &subclassProcedure<Owner>, 1, reinterpret_cast<DWORD_PTR>(owner));
}

// Everything needed to create one child control.
struct CreateControlArgs {
    HWND parent = nullptr;
    const wchar_t* className = nullptr;  // WC_BUTTONW, WC_LISTBOXW, ... or one of ours
    std::wstring text;
    DWORD style = 0;  // WS_CHILD | WS_VISIBLE are always added
    DWORD exStyle = 0;
    RECT bounds{};  // in the parent's client coordinates, pixels
    int id = 0;
    HFONT font = nullptr;
    void* createParam = nullptr;
};

HWND createControl(const CreateControlArgs& args);

// A child window's rectangle in its parent's client coordinates.
RECT boundsInParent(HWND hwnd);

// Moves a child window to `bounds` (its parent's client coordinates), unless it is there
// already: a move is a round trip to the window manager, and laying a window out again at the
// same DPI moves nothing.
void moveChild(HWND hwnd, const RECT& bounds);

// Moves a top-level window to `left`, `top` and sizes it so that its client area is exactly
// `clientWidth` x `clientHeight`, whatever the frame around it measures.
void placeWithClientSize(HWND hwnd, int left, int top, int clientWidth, int clientHeight);

// A native control: a window handle and the calls every control understands.
class Control {
public:
    Control() = default;
    explicit Control(HWND hwnd) : hwnd_(hwnd) {}
    HWND hwnd() const { return hwnd_; }
    void setHwnd(HWND hwnd) { hwnd_ = hwnd; }

    bool isEnabled() const { return IsWindowEnabled(hwnd_) != FALSE; }
    void setEnabled(bool enabled) { EnableWindow(hwnd_, enabled ? TRUE : FALSE); }
    void setBounds(const RECT& bounds) { moveChild(hwnd_, bounds); }
    // A font it has already is not sent again (a font change lays the control out anew).
    void setFont(HFONT font) {
        if (reinterpret_cast<HFONT>(send(WM_GETFONT)) != font) {
            send(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        }
    }
    void setText(const std::wstring& text) { SetWindowTextW(hwnd_, text.c_str()); }
    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return SendMessageW(hwnd_, message, wParam, lParam);
    }

protected:
    HWND hwnd_ = nullptr;
};

// A check box with three states that the program sets itself (BS_3STATE): a click of the user
// only reports the click, so the program decides the new value.
class CheckBox : public Control {
public:
    using Control::Control;
    int value() const { return static_cast<int>(send(BM_GETCHECK)); }
    void setValue(int value) { send(BM_SETCHECK, static_cast<WPARAM>(value)); }
};

class ListBox : public Control {
public:
    using Control::Control;
    int count() const { return static_cast<int>(send(LB_GETCOUNT)); }
    int currentIndex() const { return static_cast<int>(send(LB_GETCURSEL)); }
    void setCurrentIndex(int index) { send(LB_SETCURSEL, static_cast<WPARAM>(index)); }
    bool isSelected(int index) const { return send(LB_GETSEL, static_cast<WPARAM>(index)) > 0; }
    // Changes one entry's selection only. LB_SETSEL would also move the caret and scroll the
    // entry into view, so a loop over every entry would repaint the list once per entry.
    void setSelected(int index, bool selected) {
        send(LB_SELITEMRANGE, selected ? TRUE : FALSE, MAKELPARAM(index, index));
    }
    void setRedraw(bool redraw) { send(WM_SETREDRAW, redraw ? TRUE : FALSE); }
    void setItemHeight(int height) { send(LB_SETITEMHEIGHT, 0, MAKELPARAM(height, 0)); }
};

class ComboBox : public Control {
public:
    using Control::Control;
    int count() const { return static_cast<int>(send(CB_GETCOUNT)); }
    int currentIndex() const { return static_cast<int>(send(CB_GETCURSEL)); }
    void setCurrentIndex(int index) { send(CB_SETCURSEL, static_cast<WPARAM>(index)); }
    void clear() { send(CB_RESETCONTENT); }
    int add(const std::wstring& text) {
        return static_cast<int>(send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
};

// A window of ours: the window procedure finds the object in GWLP_USERDATA (set from the create
// parameter on WM_NCCREATE) and calls its handle(); one switch per class, each case a short member.
class Window {
public:
    Window() = default;
    virtual ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    HWND hwnd() const { return hwnd_; }

    // Registers the class once per process; every window of ours uses the same procedure.
    static void registerClass(const wchar_t* className, HBRUSH background, HICON icon,
                              UINT classStyle = CS_DBLCLKS);

protected:
    // Creates the window with this object as its handler.
    HWND create(const wchar_t* className, const std::wstring& title, DWORD style, DWORD exStyle,
                const RECT& bounds, HWND parent, int id = 0);
    virtual LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT defaultHandle(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }

    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};

}  // namespace ui::win32
