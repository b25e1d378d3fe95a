/*
 * Runs an owner-drawn LBS_NODATA list box. show() keeps each name in narrow and wide form and
 * gives the box only their count, and draw() paints each visible row from the wide copy. The
 * subclass procedure tracks held mouse buttons, posts the parent a private message after a release
 * or Ctrl+A, and repaints on UI-state changes.
 */
#include "ui/win32/file_list.h"

#include <utility>

#include "ui/win32/private_messages.h"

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
    // Read from the class rather than the window, so it is the list box's own procedure, taken
    // before subclassControl installs the subclass.
    listBoxProcedure_ = reinterpret_cast<WNDPROC>(GetClassLongPtrW(hwnd_, GCLP_WNDPROC));
    subclassControl(hwnd_, this);
}

void FileList::show(std::vector<std::string> names) {
    names_ = std::move(names);
    shown_.clear();
    shown_.reserve(names_.size());
    for (const std::string& name : names_) {
        shown_.push_back(widen(name));
    }
    // Redraw is off while the contents are replaced, so the reset and the new count paint once,
    // when InvalidateRect repaints everything.
    setRedraw(false);
    // Emptied first: a list box keeps the selection of a count that does not change.
    send(LB_RESETCONTENT);
    // With LBS_NODATA only the count is given; rows are then drawn by index.
    send(LB_SETCOUNT, names_.size());
    send(LB_SETTOPINDEX, 0);
    setRedraw(true);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

std::optional<std::wstring> FileList::shownName(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= shown_.size()) {
        return std::nullopt;
    }
    return shown_[static_cast<std::size_t>(index)];
}

void FileList::setFont(HFONT font, int itemHeight) {
    Control::setFont(font);
    setItemHeight(itemHeight);
}

void FileList::draw(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    const int background = selected ? COLOR_HIGHLIGHT : COLOR_WINDOW;
    FillRect(dc, &item.rcItem, GetSysColorBrush(background));
    // itemID is unsigned: an empty list's focus draw comes with -1, which fails this test, so only
    // the background and the focus rectangle are drawn.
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
    // Until the keyboard is used the system hides focus rectangles (ODS_NOFOCUSRECT), as its own
    // lists do.
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        DrawFocusRect(dc, &item.rcItem);
    }
}

LRESULT FileList::subclassed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // The parent reads mouseButtonHeld() to put off counting selection changes until the
            // release.
            mouseButtonHeld_ = true;
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            // The list applies the press and the drag first; the parent recounts afterwards.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            mouseButtonHeld_ = false;
            // Posted, so the parent handles it after the list has finished this release.
            PostMessageW(GetParent(hwnd), kFileListMouseReleased, 0,
                         reinterpret_cast<LPARAM>(hwnd));
            return result;
        }
        case WM_KEYDOWN:
            // Ctrl+A selects every entry, as in every list of the system's own programs.
            if (wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) != 0 &&
                (GetKeyState(VK_MENU) & 0x8000) == 0) {
                // Index -1 selects every entry; the list sends no LBN_SELCHANGE for LB_SETSEL, so
                // the parent is told here.
                SendMessageW(hwnd, LB_SETSEL, TRUE, -1);
                PostMessageW(GetParent(hwnd), kFileListKeyboardSelection, 0,
                             reinterpret_cast<LPARAM>(hwnd));
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == 1) {
                return 0;  // the Ctrl+A character: handled as a key above
            }
            break;
        case WM_UPDATEUISTATE: {
            // The focus rectangle shown or hidden: the focused row is drawn again.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            // FALSE: the background is not erased, as draw() fills each row itself.
            InvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace ui::win32
