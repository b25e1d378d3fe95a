#pragma once

#include <cstdint>

namespace platform::win32 {

// The system's own "Map Network Drive" dialog: WNetConnectionDialog(owner, RESOURCETYPE_DISK) from
// mpr.dll. Returns when the user closes it, with the call's status (NO_ERROR, 0xFFFFFFFF when the
// user cancelled, or an error code; ERROR_PROC_NOT_FOUND when mpr.dll offers no such call). The
// owner is the native handle of the window the dialog is modal over.
std::uint32_t showConnectNetworkDriveDialog(void* ownerWindow) noexcept;

}  // namespace platform::win32
