#include "ui/win32/file_list.h"

#include <commctrl.h>

#include <system_error>

#include "platform/folder_listing.h"

namespace ui::win32 {

void FileList::create(HWND parent, int id, const RECT& bounds, HFONT font) {
    hwnd_ = createControl([&] {
        CreateControlArgs a;
        a.parent = parent;
        a.className = L"LISTBOX";
        a.style = WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT |
                  LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOTIFY;
        a.exStyle = WS_EX_CLIENTEDGE;
        a.bounds = bounds;
        a.id = id;
        a.font = font;
        return a;
    }());
    // The list's own window procedure is replaced rather than subclassed with
    // SetWindowSubclass: every message to a subclassed window first looks its subclass up as a
    // window property, which costs more than the message itself when a loop over 32,767 entries
    // asks each one's selection. The object is found in the list box's user data.
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    listBoxProcedure_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
        hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FileList::windowProcedure)));
}

void FileList::setPath(const std::string& folderPath,
                       std::optional<std::vector<std::string>> listed) {
    path_ = folderPath;
    if (listed) {
        names_ = std::move(*listed);
    } else {
        std::error_code error;
        names_ = platform::listFolderFiles(folderPath, error);
    }
    omitted_ = 0;
    if (names_.size() > static_cast<std::size_t>(limit_)) {
        // The count is 16-bit: only the first entries in sort order are listed.
        omitted_ = names_.size() - static_cast<std::size_t>(limit_);
        names_.resize(static_cast<std::size_t>(limit_));
    }
    shown_.clear();
    shown_.reserve(names_.size());
    for (const std::string& name : names_) {
        shown_.push_back(widen(name));
    }
    setRedraw(false);
    // Emptied first: a list box keeps the selection of a count that does not change.
    send(LB_RESETCONTENT);
    send(LB_SETCOUNT, names_.size());
    send(LB_SETTOPINDEX, 0);
    setRedraw(true);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void FileList::setFont(HFONT font, int itemHeight) {
    Control::setFont(font);
    setItemHeight(itemHeight);
}

void FileList::measure(MEASUREITEMSTRUCT& item, int itemHeight) const {
    item.itemHeight = static_cast<UINT>(itemHeight);
}

void FileList::draw(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const int background = selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
    FillRect(dc, &item.rcItem, GetSysColorBrush(background));
    if (item.itemID < shown_.size()) {
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                     : selected ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_WINDOWTEXT));
        RECT text = item.rcItem;
        text.left += 2;
        const std::wstring& name = shown_[item.itemID];
        DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(dc, &item.rcItem);
    }
}

LRESULT CALLBACK FileList::windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<FileList*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    const WNDPROC listBox = self->listBoxProcedure_;
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            self->mouseButtonHeld_ = true;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            // The list applies the press and the drag first; the parent recounts afterwards.
            const LRESULT result = CallWindowProcW(listBox, hwnd, message, wParam, lParam);
            self->mouseButtonHeld_ = false;
            PostMessageW(GetParent(hwnd), kMouseReleased, 0, reinterpret_cast<LPARAM>(hwnd));
            return result;
        }
        case WM_KEYDOWN:
            // Ctrl+A selects every entry, as in every list of the system's own programs.
            if (wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
                (GetKeyState(VK_MENU) & 0x8000) == 0) {
                SendMessageW(hwnd, LB_SETSEL, TRUE, -1);
                PostMessageW(GetParent(hwnd), kKeyboardSelection, 0,
                             reinterpret_cast<LPARAM>(hwnd));
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == 1) {
                return 0;  // the Ctrl+A character: handled as a key above
            }
            break;
        case WM_NCDESTROY:
            // The list box's own procedure ends its life; the object may outlive the window.
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(listBox));
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    return CallWindowProcW(listBox, hwnd, message, wParam, lParam);
}

}  // namespace ui::win32
