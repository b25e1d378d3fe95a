/*
 * Tells whether an address begins, in any ASCII case, with one of the schemes in kSchemes and has
 * a host right after it.
 */
#include "platform/network_address.h"

#include <string_view>

#include "platform/text.h"

namespace platform {
namespace {

// What GVfs mounts.
constexpr std::string_view kSchemes[] = {"smb://", "sftp://", "ftp://",
                                         "dav://", "davs://", "nfs://"};

}  // namespace

bool isSupportedNetworkAddress(std::string_view address) {
    for (const std::string_view scheme : kSchemes) {
        if (address.size() >= scheme.size() &&
            equalIgnoringAsciiCase(address.substr(0, scheme.size()), scheme)) {
            return address.size() > scheme.size() && address[scheme.size()] != '/';
        }
    }
    return false;
}

}  // namespace platform
