#include "ui/win32/drive_list.h"

#include <commctrl.h>
#include <shellapi.h>

#include <map>

#include "platform/volumes.h"
#include "ui/win32/stock_icons.h"

namespace ui::win32 {
namespace {

// The system's small icon for a kind of drive, as the drive's description tells it: the drive is
// not asked again here, so one that does not answer cannot hold the drawing (it shows as a fixed
// drive until it answers).
HICON driveIcon(const platform::Drive& drive) {
    static std::map<SHSTOCKICONID, HICON> icons;
    SHSTOCKICONID kind = SIID_DRIVEFIXED;
    switch (drive.kind) {
        case platform::DriveKind::Floppy:
            kind = SIID_DRIVE35;
            break;
        case platform::DriveKind::Removable:
            kind = SIID_DRIVEREMOVE;
            break;
        case platform::DriveKind::Network:
            kind = SIID_DRIVENET;
            break;
        case platform::DriveKind::Disc:
            kind = SIID_DRIVECD;
            break;
        case platform::DriveKind::RamDisk:
            kind = SIID_DRIVERAM;
            break;
        case platform::DriveKind::NoRoot:
            kind = SIID_DRIVENETDISABLED;
            break;
        case platform::DriveKind::Fixed:
        case platform::DriveKind::Unknown:
            break;
    }
    if (const auto found = icons.find(kind); found != icons.end()) {
        return found->second;
    }
    HICON icon = stockSmallIcon(kind);
    if (icon == nullptr) {
        // No stock icons: the shell's icon for a drive root, asked by attributes only.
        SHFILEINFOW file{};
        const std::wstring shellRoot = widen(drive.mountPoint.substr(0, 2)) + L"\\";
        if (SHGetFileInfoW(shellRoot.c_str(), FILE_ATTRIBUTE_DIRECTORY, &file, sizeof(file),
                           SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES) != 0) {
            icon = file.hIcon;
        }
    }
    icons.emplace(kind, icon);
    return icon;
}

}  // namespace

void DriveList::create(HWND parent, int id, const RECT& bounds, HFONT font, int dpi,
                       std::shared_ptr<platform::Volumes> volumes) {
    volumes_ = std::move(volumes);
    dpi_ = dpi;
    RECT dropped = bounds;
    dropped.bottom = bounds.top + MulDiv(200, dpi, 96);
    hwnd_ = createControl([&] {
        CreateControlArgs a;
        a.parent = parent;
        a.className = L"COMBOBOX";
        a.style = WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
        a.bounds = dropped;
        a.id = id;
        a.font = font;
        return a;
    }());
    setFont(font, bounds.bottom - bounds.top, dpi);
    populate({});
    lastMountPoint_ = mountPoint();
}

std::string DriveList::driveText() const {
    const int index = currentIndex();
    const auto& drives = volumes_->drives();
    if (index < 0 || static_cast<std::size_t>(index) >= drives.size()) {
        return {};
    }
    volumes_->describe(static_cast<std::size_t>(index));
    return platform::Volumes::driveText(drives[static_cast<std::size_t>(index)]);
}

std::string DriveList::mountPoint() const {
    const int index = currentIndex();
    const auto& drives = volumes_->drives();
    if (index < 0 || static_cast<std::size_t>(index) >= drives.size()) {
        return {};
    }
    return drives[static_cast<std::size_t>(index)].mountPoint;
}

std::optional<std::wstring> DriveList::shownName(long index) const {
    const auto& drives = volumes_->drives();
    if (index < 0 || static_cast<std::size_t>(index) >= drives.size()) {
        return std::nullopt;
    }
    volumes_->describe(static_cast<std::size_t>(index));
    return widen(platform::Volumes::driveText(drives[static_cast<std::size_t>(index)]));
}

HWND DriveList::droppedList() const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    return GetComboBoxInfo(hwnd_, &info) != FALSE ? info.hwndList : nullptr;
}

bool DriveList::selectDriveOf(const std::string& folderPath) {
    if (const auto index = volumes_->driveIndexForPath(folderPath)) {
        setCurrentIndex(static_cast<int>(*index));
    }
    return takeChange();
}

bool DriveList::repopulate() {
    const std::string previous = mountPoint();
    populate(previous);
    if (mountPoint() != previous) {
        // Gone: the drive that now holds its root, if any.
        if (const auto index = volumes_->driveIndexForPath(previous)) {
            setCurrentIndex(static_cast<int>(*index));
        }
    }
    return takeChange();
}

void DriveList::populate(const std::string& keepMountPoint) {
    // The entries follow volumes_->drives() one to one, so an entry's index is a drive's index.
    // An entry's own text is its drive's letter, which typing it finds; the label is asked of a
    // drive when its entry is first drawn.
    clear();
    int keep = -1;
    const auto& drives = volumes_->drives();
    for (std::size_t i = 0; i < drives.size(); ++i) {
        add(widen(platform::Volumes::driveText(platform::Drive{drives[i].mountPoint, {}, {}})));
        if (drives[i].mountPoint == keepMountPoint) {
            keep = static_cast<int>(i);
        }
    }
    setCurrentIndex(keep >= 0 ? keep : (drives.empty() ? -1 : 0));
}

bool DriveList::takeChange() {
    const std::string now = mountPoint();
    if (now == lastMountPoint_) {
        return false;
    }
    lastMountPoint_ = now;
    return true;
}

void DriveList::setFont(HFONT font, int height, int dpi) {
    dpi_ = dpi;
    Control::setFont(font);
    // The closed box is its selection field plus the edges: size the field so that the whole
    // box is the designed height (measured, as the edges differ between systems and themes).
    itemHeight_ = std::max(MulDiv(16, dpi, 96), height - MulDiv(6, dpi, 96));
    send(CB_SETITEMHEIGHT, 0, itemHeight_);
    int field = static_cast<int>(send(CB_GETITEMHEIGHT, static_cast<WPARAM>(-1)));
    for (int round = 0; round < 3; ++round) {
        RECT now{};
        GetWindowRect(hwnd_, &now);
        const int difference = height - (now.bottom - now.top);
        if (difference == 0) {
            break;
        }
        field += difference;
        send(CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
    }
}

void DriveList::draw(const DRAWITEMSTRUCT& item) const {
    const HDC dc = item.hDC;
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    FillRect(dc, &item.rcItem,
             GetSysColorBrush(selected && !disabled ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    const auto& drives = volumes_->drives();
    if (item.itemID < drives.size()) {
        volumes_->describe(item.itemID);
        const platform::Drive& drive = drives[item.itemID];
        const int icon = MulDiv(16, dpi_, 96);
        const int height = item.rcItem.bottom - item.rcItem.top;
        if (const HICON image = driveIcon(drive)) {
            DrawIconEx(dc, item.rcItem.left + 2, item.rcItem.top + (height - icon) / 2, image, icon,
                       icon, 0, nullptr, DI_NORMAL);
        }
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(disabled   ? COLOR_GRAYTEXT
                                     : selected ? COLOR_HIGHLIGHTTEXT
                                                : COLOR_WINDOWTEXT));
        RECT text = item.rcItem;
        text.left += 2 + icon + MulDiv(4, dpi_, 96);
        const std::wstring shown = widen(platform::Volumes::driveText(drive));
        DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &text,
                  DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
    // No rectangle in the closed box, and none until the keyboard is used (ODS_NOFOCUSRECT).
    if ((item.itemState & ODS_FOCUS) != 0 &&
        (item.itemState & (ODS_COMBOBOXEDIT | ODS_NOFOCUSRECT)) == 0) {
        DrawFocusRect(dc, &item.rcItem);
    }
}

}  // namespace ui::win32
