#pragma once

#include <string_view>

namespace platform {

// The address of a network share as the user types it.

// The schemes the mounter is asked to connect.
bool isSupportedNetworkAddress(std::string_view address);

// True for an address that carries a password in it (scheme://user:password@host/...), in any
// form a mounter would take: "/", "?", "#" or "@" inside the password, a percent-encoded ":"
// (also encoded twice), a domain ("smb://DOMAIN;user:pw@host/"), no scheme ("user:pw@host"), an
// IPv6 host. The rule leans to refusing: a ":" before the first "/" that some "@" follows counts
// as a password even where it could be a port ("sftp://host:22/a@b"). Such an address is refused:
// the password would stand in the mounter's argument vector, which every user of the machine can
// read, and in the messages that show the address. The password belongs in its own field, from
// where it reaches the mounter only on its standard input.
bool networkAddressCarriesPassword(std::string_view address);

}  // namespace platform
