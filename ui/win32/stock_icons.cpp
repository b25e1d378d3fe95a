/*
 * Gets a small system stock icon. When the stock query fails or gives no icon, it loads the icon
 * from shell32's own resources at the system's small-icon size instead.
 */
#include "ui/win32/stock_icons.h"

namespace ui::win32 {

HICON stockSmallIcon(SHSTOCKICONID id) {
    HICON icon = nullptr;
    SHSTOCKICONINFO info{};
    info.cbSize = sizeof(info);
    if (SUCCEEDED(SHGetStockIconInfo(id, SHGSI_ICON | SHGSI_SMALLICON, &info))) {
        icon = info.hIcon;
    }
    if (icon == nullptr) {
        if (const HMODULE shell = GetModuleHandleW(L"shell32.dll")) {
            const int size = GetSystemMetrics(SM_CXSMICON);
            icon = static_cast<HICON>(LoadImageW(shell, MAKEINTRESOURCEW(static_cast<int>(id) + 1),
                                                 IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        }
    }
    return icon;
}

}  // namespace ui::win32
