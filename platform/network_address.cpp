#include <string_view>

#include "platform/network_drive.h"

namespace platform {

bool networkAddressCarriesPassword(std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    if (schemeEnd == std::string_view::npos) {
        return false;
    }
    // The authority runs from after "://" to the first "/", "?" or "#"; its user information, if
    // any, ends at its last "@", and a ":" in it separates the user name from a password.
    std::string_view authority = address.substr(schemeEnd + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    return at != std::string_view::npos &&
           authority.substr(0, at).find(':') != std::string_view::npos;
}

}  // namespace platform
