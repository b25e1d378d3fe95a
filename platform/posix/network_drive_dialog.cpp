#include "platform/network_drive_dialog.h"

namespace platform {

bool showSystemNetworkDriveDialog(std::uintptr_t /*ownerWindow*/) noexcept {
    return false;  // a Linux desktop has no such dialog; GVfs mounts through the program's own
}

}  // namespace platform
