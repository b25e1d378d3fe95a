#include "ui/win32/folder_list.h"

#include <commctrl.h>
#include <shellapi.h>

#include <system_error>
#include <utility>

#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "ui/win32/look.h"

namespace ui::win32 {
namespace {

// The system's small folder icons, closed and open: its stock icons, or where it has none, the
// icon the shell shows for any folder (asked by attributes, so no disk is touched).
HICON loadFolderIcon(bool open) {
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

HICON folderIcon(bool open) {
    static const HICON closedIcon = loadFolderIcon(false);
    static const HICON openIcon = loadFolderIcon(true);
    return open ? openIcon : closedIcon;
}

}  // namespace

void FolderList::create(HWND parent, int id, const RECT& bounds, HFONT font,
                        std::shared_ptr<platform::Volumes> volumes, ProbeDrive probe) {
    volumes_ = std::move(volumes);
    probe_ = std::move(probe);
    hwnd_ = createControl([&] {
        CreateControlArgs a;
        a.parent = parent;
        a.className = L"LISTBOX";
        a.style = WS_TABSTOP | WS_VSCROLL | WS_BORDER | LBS_NOINTEGRALHEIGHT | LBS_NODATA |
                  LBS_OWNERDRAWFIXED | LBS_NOTIFY;
        a.exStyle = WS_EX_CLIENTEDGE;
        a.bounds = bounds;
        a.id = id;
        a.font = font;
        return a;
    }());
    SetWindowSubclass(hwnd_, &FolderList::subclass, 1, reinterpret_cast<DWORD_PTR>(this));
    const std::string start = platform::normalizePath(platform::processCurrentFolder());
    volumes_->rememberFolder(start);
    show(start);
}

void FolderList::show(const std::string& folderPath) {
    path_ = folderPath;
    rows_.clear();
    // The folders of the path from the root down, each open, each one level deeper.
    std::string walked = platform::rootOf(folderPath);
    rows_.push_back(Row{widen(walked), walked, 0, true});
    for (const std::string& name : platform::namesBelowRoot(folderPath)) {
        walked = platform::joinPath(walked, name);
        rows_.push_back(Row{widen(name), walked, static_cast<int>(rows_.size()), true});
    }
    const int current = static_cast<int>(rows_.size()) - 1;
    const int depth = current + 1;
    std::error_code error;
    platform::FolderEntries entries = platform::listFolderEntries(folderPath, error);
    for (const std::string& name : entries.subfolders) {
        rows_.push_back(Row{widen(name), platform::joinPath(folderPath, name), depth, false});
    }
    listedFiles_ = std::move(entries.files);
    setRedraw(false);
    send(LB_RESETCONTENT);
    send(LB_SETCOUNT, rows_.size());
    setCurrentIndex(current);
    setRedraw(true);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

int FolderList::setPath(const std::string& folderPath) {
    if (!platform::isAbsolutePath(folderPath)) {
        return platform::kErrorPathNotFound;
    }
    const std::string target = platform::normalizePath(folderPath);
    if (platform::rootOf(target).empty()) {
        return platform::kErrorPathNotFound;
    }
    if (const auto drive = volumes_->driveIndexForPath(target)) {
        if (const int code = probe_(*drive); code != 0) {
            return code;
        }
    }
    if (const int code = platform::folderErrorCode(platform::openFolderErrno(target)); code != 0) {
        return code;
    }
    volumes_->rememberFolder(target);
    const bool changed = target != path_;
    show(target);
    if (changed) {
        SendMessageW(GetParent(hwnd_), kPathChanged, 0, reinterpret_cast<LPARAM>(hwnd_));
    }
    // The files read with the subfolders go stale from here on: whoever lists them later reads
    // the folder anew.
    listedFiles_.reset();
    return 0;
}

std::optional<std::vector<platform::RawName>> FolderList::takeListedFiles() {
    return std::exchange(listedFiles_, std::nullopt);
}

int FolderList::setDrive(const std::string& driveText) {
    const auto drive = volumes_->driveIndexForText(driveText);
    if (!drive) {
        return platform::kErrorDriveUnavailable;
    }
    if (const int code = probe_(*drive); code != 0) {
        return code;
    }
    // The remembered folder may have gone meanwhile: take the nearest folder above it that opens.
    std::string folder = platform::normalizePath(volumes_->currentFolder(*drive));
    while (platform::openFolderErrno(folder) != 0 && platform::parentFolder(folder) != folder) {
        folder = platform::parentFolder(folder);
    }
    return setPath(folder);
}

void FolderList::open(int index) {
    if (index >= 0 && static_cast<std::size_t>(index) < rows_.size()) {
        const std::string target = rows_[static_cast<std::size_t>(index)].path;
        setPath(target);
    }
}

void FolderList::setFont(HFONT font, int itemHeight, int dpi) {
    Control::setFont(font);
    setItemHeight(itemHeight);
    dpi_ = dpi;
}

void FolderList::draw(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(dc, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    if (item.itemID < rows_.size()) {
        const Row& row = rows_[item.itemID];
        const int icon = MulDiv(16, dpi_, 96);
        const int indent = MulDiv(8, dpi_, 96);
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
        DrawTextW(dc, row.name.c_str(), static_cast<int>(row.name.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(dc, &item.rcItem);
    }
}

LRESULT CALLBACK FolderList::subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR /*id*/, DWORD_PTR data) {
    auto* self = reinterpret_cast<FolderList*>(data);
    switch (message) {
        case WM_GETDLGCODE:
            // Enter opens the folder instead of going to the dialog manager.
            if (lParam != 0 && reinterpret_cast<const MSG*>(lParam)->message == WM_KEYDOWN &&
                wParam == VK_RETURN) {
                return DLGC_WANTALLKEYS | DefSubclassProc(hwnd, message, wParam, lParam);
            }
            break;
        case WM_KEYDOWN:
            if (wParam == VK_RETURN) {
                self->open(self->currentIndex());
                return 0;
            }
            break;
        case WM_CHAR:
            if (wParam == L'\r') {
                return 0;
            }
            break;
        case WM_LBUTTONDBLCLK: {
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            self->open(self->currentIndex());
            return result;
        }
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &FolderList::subclass, 1);
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace ui::win32
