#include <gtest/gtest.h>

#include <string>

#include "platform/network_address.h"
#include "support/param_name.h"

namespace {

struct PasswordRow {
    const char* what;
    std::string address;
    bool carries;
};

class AddressCarryingAPassword : public testing::TestWithParam<PasswordRow> {};

TEST_P(AddressCarryingAPassword, IsRecognised) {
    EXPECT_EQ(platform::networkAddressCarriesPassword(GetParam().address), GetParam().carries);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressCarryingAPassword,
    testing::Values(
        // Refused: a password in any form a mounter would take.
        PasswordRow{"user and password", "sftp://anna:secret@server/", true},
        PasswordRow{"empty user", "ftp://:secret@host/", true},
        PasswordRow{"domain, user and password", "smb://dom;anna:pw@server/share", true},
        PasswordRow{"password with an @", "dav://anna:p@ss@host/dav", true},
        PasswordRow{"hash in the password", "sftp://user:pa#ss@host/", true},
        PasswordRow{"slash in the password", "sftp://user:pa/ss@host/", true},
        PasswordRow{"question mark in the password", "sftp://user:pa?ss@host/", true},
        PasswordRow{"digits then a slash in the password", "sftp://anna:1234/5@host/", true},
        PasswordRow{"percent-encoded colon", "sftp://anna%3Asecret@server/", true},
        PasswordRow{"percent-encoded colon in lower case", "sftp://anna%3asecret@server/", true},
        PasswordRow{"colon encoded twice", "sftp://anna%253Asecret@server/", true},
        PasswordRow{"percent-encoded @", "sftp://anna:secret%40server/", true},
        PasswordRow{"encoded slash before the colon", "sftp://anna%2F:secret@server/", true},
        PasswordRow{"no scheme", "anna:secret@server", true},
        PasswordRow{"no scheme, with a path", "anna:secret@server/share", true},
        PasswordRow{"double slash without scheme", "//anna:secret@server/", true},
        PasswordRow{"scheme without slashes", "smb:anna:secret@server/share", true},
        PasswordRow{"IPv6 host", "sftp://anna:secret@[::1]/", true},
        PasswordRow{"IPv6 host with zone and port", "sftp://anna:secret@[fe80::1%25eth0]:2222/",
                    true},
        PasswordRow{"bracketed user information", "sftp://[anna:secret]@server/", true},
        PasswordRow{"port and password", "sftp://anna:secret@server:2222/home", true},
        PasswordRow{"upper-case scheme", "SMB://anna:secret@server/share", true},
        PasswordRow{"user, then a colon, then another @", "sftp://anna@host:pw@other/", true},
        PasswordRow{"spaces in the password", "ftp://anna:my secret@host/", true},
        PasswordRow{"backslash in the password", "sftp://anna:pa\\ss@host/", true},
        PasswordRow{"leading spaces", "  sftp://anna:secret@server/", true},
        // Accepted: ordinary addresses with a user, a port, an IPv6 host, ":" or "@" in the path.
        PasswordRow{"carries none: host only", "smb://server/share", false},
        PasswordRow{"carries none: user only", "smb://anna@server/share", false},
        PasswordRow{"carries none: domain and user", "smb://DOMAIN;anna@server/share", false},
        PasswordRow{"carries none: user and port", "sftp://anna@127.0.0.1:2222/", false},
        PasswordRow{"carries none: port only", "sftp://127.0.0.1:2222/", false},
        PasswordRow{"carries none: colon and @ in the path", "sftp://server/a:b@c", false},
        PasswordRow{"carries none: @ in the path", "sftp://server/home/anna@work/", false},
        PasswordRow{"carries none: colon in the path after a port", "ftp://host:21/pub/file:1.txt",
                    false},
        PasswordRow{"carries none: IPv6 host", "sftp://[::1]/", false},
        PasswordRow{"carries none: IPv6 host and port", "sftp://[fe80::1]:2222/home", false},
        PasswordRow{"carries none: user and IPv6 host", "sftp://anna@[::1]:22/", false},
        PasswordRow{"carries none: IPv6 host, @ in the path", "sftp://[::1]/a@b", false},
        PasswordRow{"carries none: query", "dav://host/dav?x=1", false},
        PasswordRow{"carries none: percent-encoded space", "smb://server/my%20share", false},
        PasswordRow{"carries none: percent-encoded @ in the user", "sftp://anna%40corp@host/",
                    false},
        PasswordRow{"carries none: empty", "", false}),
    [](const testing::TestParamInfo<PasswordRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

}  // namespace
