#include "platform/network_drive_dialog.h"

#include <windows.h>

#include "platform/win32/network_dialog.h"
#include "platform/win32/network_share.h"

namespace platform {

namespace win32 {

std::uint32_t showConnectNetworkDriveDialog(void* ownerWindow) noexcept {
    using DialogFn = DWORD(WINAPI*)(HWND, DWORD);
    const auto dialog = mprCall<DialogFn>("WNetConnectionDialog");
    if (dialog == nullptr) {
        return ERROR_PROC_NOT_FOUND;
    }
    return dialog(static_cast<HWND>(ownerWindow), RESOURCETYPE_DISK);
}

}  // namespace win32

bool showSystemNetworkDriveDialog(std::uintptr_t ownerWindow) noexcept {
    // The dialog's status is not examined: connected, cancelled or failed, the caller re-reads
    // the drives.
    win32::showConnectNetworkDriveDialog(reinterpret_cast<void*>(ownerWindow));
    return true;
}

}  // namespace platform
