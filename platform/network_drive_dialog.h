#pragma once

#include <cstdint>

namespace platform {

// Shows the system's own dialog for connecting a network drive, modal over the native window
// `ownerWindow`, and returns true once the user has closed it, whatever the user did there. Where
// the system has no such dialog (Linux desktops), returns false at once and the caller shows its
// own dialog, which connects through mountNetworkShare.
bool showSystemNetworkDriveDialog(std::uintptr_t ownerWindow) noexcept;

}  // namespace platform
