#include <string>
#include <string_view>

#include "platform/network_address.h"
#include "platform/text.h"

namespace platform {
namespace {

// One round of percent-decoding: every "%XY" with two hexadecimal digits becomes its byte.
std::string percentDecoded(std::string_view text) {
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '%' && index + 2 < text.size()) {
            const int high = hexDigitValue(text[index + 1]);
            const int low = hexDigitValue(text[index + 2]);
            if (high >= 0 && low >= 0) {
                decoded.push_back(static_cast<char>(high * 16 + low));
                index += 2;
                continue;
            }
        }
        decoded.push_back(text[index]);
    }
    return decoded;
}

// The part of an address after its scheme: what follows "://" when there is one, otherwise the
// whole text (so "user:pw@host" and "smb:user:pw@host" are looked at whole), without the slashes
// it starts with ("//user:pw@host/").
std::string_view afterScheme(std::string_view address) {
    const std::size_t schemeEnd = address.find("://");
    std::string_view rest =
        schemeEnd == std::string_view::npos ? address : address.substr(schemeEnd + 3);
    while (!rest.empty() && (rest.front() == '/' || rest.front() == '\\')) {
        rest.remove_prefix(1);
    }
    return rest;
}

// The rule of the standard: the authority runs up to the first "/", "?" or "#", and its user
// information, if any, ends at its last "@"; a ":" in the user information starts a password.
bool standardUserInfoHasColon(std::string_view rest) {
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    const std::size_t at = authority.rfind('@');
    return at != std::string_view::npos &&
           authority.substr(0, at).find(':') != std::string_view::npos;
}

// The rule for what a person types: a password may hold "/", "?", "#" or "@", and parsers differ
// on where such an address splits. Any ":" before the first "/" that is followed, anywhere later,
// by an "@" may start a password, so it counts as one. Colons inside "[...]" (an IPv6 host) are
// left out; a bracketed user information is still caught by the standard rule.
bool colonBeforeAnAt(std::string_view rest) {
    const std::size_t firstSlash = rest.find('/');
    const std::size_t lastAt = rest.rfind('@');
    if (lastAt == std::string_view::npos) {
        return false;
    }
    bool inBrackets = false;
    for (std::size_t index = 0; index < rest.size() && index < firstSlash && index < lastAt;
         ++index) {
        const char c = rest[index];
        if (c == '[') {
            inBrackets = true;
        } else if (c == ']') {
            inBrackets = false;
        } else if (c == ':' && !inBrackets) {
            return true;
        }
    }
    return false;
}

bool carriesPassword(std::string_view address) {
    const std::string_view rest = afterScheme(address);
    return standardUserInfoHasColon(rest) || colonBeforeAnAt(rest);
}

}  // namespace

bool networkAddressCarriesPassword(std::string_view address) {
    // The address as typed, and every stage of its percent-decoding: a mounter decodes "%3A" in
    // the user information to ":", and an address encoded twice must not slip through either.
    std::string current(address);
    for (int round = 0; round < 8; ++round) {
        if (carriesPassword(current)) {
            return true;
        }
        std::string decoded = percentDecoded(current);
        if (decoded == current) {
            return false;
        }
        current = std::move(decoded);
    }
    // Still changing after eight rounds: no honest address is encoded that deep.
    return true;
}

}  // namespace platform
