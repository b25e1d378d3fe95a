#include "platform/network_address.h"

#include <string>

#include "platform/win32/network_share.h"
#include "platform/win32/wide_names.h"

namespace platform {

// A share names a server and a share on it: "\\server\share" or "smb://server/share", more
// folders below it allowed.
bool isSupportedNetworkAddress(std::string_view address) {
    if (!win32::fromWtf8(address)) {
        return false;
    }
    const std::string unc = win32::uncNameOf(address);
    if (unc.size() < 5 || !win32::isPathSeparator(unc[0]) || !win32::isPathSeparator(unc[1]) ||
        win32::isPathSeparator(unc[2])) {
        return false;
    }
    const std::size_t shareStart = unc.find('\\', 2);
    return shareStart != std::string::npos && shareStart + 1 < unc.size() &&
           unc[shareStart + 1] != '\\';
}

}  // namespace platform
