/*
 * Shows folder rows in an owner-drawn list box that keeps no items of its own. show() stores the
 * rows and their widened names and gives the box only a count, so draw() paints each row on
 * request from rows_ and shown_ by its index. The two folder icons are loaded once per process and
 * shared by every list. The subclass procedure turns Enter and double clicks into opened(), which
 * sends the current row to the parent. create() comes first, since every other call works on
 * hwnd_.
 */
#include "ui/win32/folder_list.h"

#include <shellapi.h>

#include <utility>

#include "ui/win32/private_messages.h"
#include "ui/win32/stock_icons.h"

namespace ui::win32 {
namespace {

// The system's small folder icons, closed and open: its stock icons, or where it has none, the
// icon the shell shows for any folder (asked by attributes, so no disk is touched).
HICON loadFolderIcon(bool open) {
    // The stock path is tried first because the shell fallback builds the shell's whole image list
    // before it answers.
    if (const HICON stock = stockSmallIcon(open ? SIID_FOLDEROPEN : SIID_FOLDER)) {
        return stock;
    }
    SHFILEINFOW file{};
    const UINT flags =
        SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES | (open ? SHGFI_OPENICON : 0u);
    if (SHGetFileInfoW(L"folder", FILE_ATTRIBUTE_DIRECTORY, &file, sizeof(file), flags) != 0) {
        return file.hIcon;
    }
    return nullptr;
}

// Static locals: each icon is loaded on the first call and kept for the life of the process, so
// draw() never loads one per row and never frees one.
HICON folderIcon(bool open) {
    static const HICON closedIcon = loadFolderIcon(false);
    static const HICON openIcon = loadFolderIcon(true);
    return open ? openIcon : closedIcon;
}

}  // namespace

void FolderList::create(HWND parent, int id, const RECT& bounds, HFONT font) {
    hwnd_ = createControl([&] {
        CreateControlArgs a;
        a.parent = parent;
        a.className = L"LISTBOX";
        // LBS_NODATA needs LBS_OWNERDRAWFIXED: the box keeps only a count and one item height, and
        // draw() supplies every picture. LBS_NOINTEGRALHEIGHT keeps the exact bounds instead of
        // shrinking to whole rows.
        a.style = WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_NODATA |
                  LBS_OWNERDRAWFIXED | LBS_NOTIFY;
        a.exStyle = WS_EX_CLIENTEDGE;
        a.bounds = bounds;
        a.id = id;
        a.font = font;
        return a;
    }());
    // From here on, messages to the box pass through subclassed() on this object.
    subclassControl(hwnd_, this);
}

void FolderList::show(std::vector<core::FolderRow> rows, std::size_t currentRow) {
    rows_ = std::move(rows);
    currentRow_ = currentRow;
    // shown_ is rebuilt beside rows_ so both have the same length, which draw() relies on when it
    // indexes shown_ with a row number checked against rows_ alone.
    shown_.clear();
    shown_.reserve(rows_.size());
    for (const core::FolderRow& row : rows_) {
        shown_.push_back(widen(row.name));
    }
    // Redraw is off while the count is reset and set, so the box does not paint an empty list in
    // between. The full invalidate afterwards repaints it once.
    setRedraw(false);
    send(LB_RESETCONTENT);
    send(LB_SETCOUNT, rows_.size());
    setCurrentIndex(static_cast<int>(currentRow));
    setRedraw(true);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

std::string FolderList::path() const {
    // currentRow_ is the row last given to show(). An index past the end, or no rows at all, gives
    // an empty path.
    return currentRow_ < rows_.size() ? rows_[currentRow_].path : std::string{};
}

std::optional<std::wstring> FolderList::shownName(long index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= shown_.size()) {
        return std::nullopt;
    }
    return shown_[static_cast<std::size_t>(index)];
}

void FolderList::opened(int index) {
    // A negative or out-of-range index sends nothing. The send is synchronous, so the parent has
    // acted on the row before this returns.
    if (index >= 0 && static_cast<std::size_t>(index) < rows_.size()) {
        SendMessageW(GetParent(hwnd_), kFolderListRowOpened, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(hwnd_));
    }
}

void FolderList::setFont(HFONT font, int itemHeight, int dpi) {
    Control::setFont(font);
    setItemHeight(itemHeight);
    // draw() scales icon, indent and gap by dpi_. For example, at 144 DPI the icon is 24 pixels
    // and each depth level indents 12.
    dpi_ = dpi;
}

void FolderList::draw(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    // The background is filled even for an index past the rows, so a stale picture never shows
    // there.
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID < rows_.size()) {
        const core::FolderRow& row = rows_[item.itemID];
        const std::wstring& name = shown_[item.itemID];
        const int icon = MulDiv(16, dpi_, 96);
        const int indent = MulDiv(8, dpi_, 96);
        // Depth 2 at 144 DPI starts the icon 2 + 2 × 12 = 26 pixels from the left edge. In a
        // 30-pixel row a 24-pixel icon sits 3 pixels below the top.
        const int left = item.rcItem.left + 2 + row.depth * indent;
        const int height = item.rcItem.bottom - item.rcItem.top;
        if (const HICON image = folderIcon(row.open)) {
            DrawIconEx(dc, left, item.rcItem.top + (height - icon) / 2, image, icon, icon, 0,
                       nullptr, DI_NORMAL);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                     : selected ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_WINDOWTEXT));
        RECT text = item.rcItem;
        text.left = left + icon + MulDiv(3, dpi_, 96);
        // DT_NOPREFIX draws '&' in a folder name literally. DT_END_ELLIPSIS cuts a name too long
        // for the row.
        DrawTextW(dc, name.c_str(), static_cast<int>(name.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // Until the keyboard is used the system hides focus rectangles (ODS_NOFOCUSRECT), as its own
    // lists do.
    if ((item.itemState & ODS_FOCUS) != 0 && (item.itemState & ODS_NOFOCUSRECT) == 0) {
        DrawFocusRect(dc, &item.rcItem);
    }
}

LRESULT FolderList::subclassed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE:
            // Enter opens the folder instead of going to the dialog manager.
            if (lParam != 0 && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN &&
                wParam == VK_RETURN) {
                // The dialog manager then passes this Enter to the box as WM_KEYDOWN instead of
                // pressing the default button.
                return DLGC_WANTALLKEYS | DefSubclassProc(hwnd, message, wParam, lParam);
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                opened(currentIndex());
                return 0;
            }
            break;
        case WM_CHAR:
            // The character that the same Enter produces is swallowed, so the list box does not
            // act on it a second time.
            if (wParam == L'\r') {
                return 0;
            }
            break;
        case WM_LBUTTONDBLCLK: {
            // The default handling runs first so the box moves its selection to the clicked row
            // before currentIndex() reads it.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            opened(currentIndex());
            return result;
        }
        case WM_UPDATEUISTATE: {
            // The focus rectangle shown or hidden: the focused row is drawn again.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            InvalidateRect(hwnd, nullptr, FALSE);
            return result;
        }
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace ui::win32
