#include <gtest/gtest.h>

#include <string>

#include "platform/network_drive.h"
#include "support/param_name.h"

namespace {

struct AddressRow {
    const char* what;
    std::string address;
};

void PrintTo(const AddressRow& row, std::ostream* out) {
    *out << row.what;
}

std::string rowName(const testing::TestParamInfo<AddressRow>& info) {
    return testsupport::alphanumericName(info.param.what);
}

// Addresses that carry a password in some form a mounter would take: each must be refused.
class AddressWithPassword : public testing::TestWithParam<AddressRow> {};

TEST_P(AddressWithPassword, IsRefused) {
    EXPECT_TRUE(platform::networkAddressCarriesPassword(GetParam().address)) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressWithPassword,
    testing::Values(AddressRow{"user and password", "sftp://anna:secret@server/"},
                    AddressRow{"empty user", "ftp://:secret@host/"},
                    AddressRow{"domain user and password", "smb://DOMAIN;anna:pw@server/share"},
                    AddressRow{"at sign in the password", "dav://anna:p@ss@host/dav"},
                    AddressRow{"hash in the password", "sftp://user:pa#ss@host/"},
                    AddressRow{"slash in the password", "sftp://user:pa/ss@host/"},
                    AddressRow{"question mark in the password", "sftp://user:pa?ss@host/"},
                    AddressRow{"digits then a slash in the password", "sftp://anna:1234/5@host/"},
                    AddressRow{"percent encoded colon", "sftp://anna%3Asecret@server/"},
                    AddressRow{"percent encoded colon in lower case",
                               "sftp://anna%3asecret@server/"},
                    AddressRow{"colon encoded twice", "sftp://anna%253Asecret@server/"},
                    AddressRow{"percent encoded at sign", "sftp://anna:secret%40server/"},
                    AddressRow{"encoded slash before the colon", "sftp://anna%2F:secret@server/"},
                    AddressRow{"no scheme", "anna:secret@server"},
                    AddressRow{"no scheme with a path", "anna:secret@server/share"},
                    AddressRow{"double slash without scheme", "//anna:secret@server/"},
                    AddressRow{"scheme without slashes", "smb:anna:secret@server/share"},
                    AddressRow{"ipv6 host", "sftp://anna:secret@[::1]/"},
                    AddressRow{"ipv6 host and port", "sftp://anna:secret@[fe80::1%25eth0]:2222/"},
                    AddressRow{"bracketed user information", "sftp://[anna:secret]@server/"},
                    AddressRow{"port and password", "sftp://anna:secret@server:2222/home"},
                    AddressRow{"upper case scheme", "SMB://anna:secret@server/share"},
                    AddressRow{"user then host colon then at", "sftp://anna@host:pw@other/"},
                    AddressRow{"password with spaces", "ftp://anna:my secret@host/"},
                    AddressRow{"backslash in the password", "sftp://anna:pa\\ss@host/"},
                    AddressRow{"leading spaces", "  sftp://anna:secret@server/"}),
    rowName);

// Ordinary addresses: a user name, a port, an IPv6 host, a colon or an "@" in the path. Each must
// still be accepted.
class AddressWithoutPassword : public testing::TestWithParam<AddressRow> {};

TEST_P(AddressWithoutPassword, IsAccepted) {
    EXPECT_FALSE(platform::networkAddressCarriesPassword(GetParam().address)) << GetParam().address;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressWithoutPassword,
    testing::Values(AddressRow{"host only", "smb://server/share"},
                    AddressRow{"user only", "smb://anna@server/share"},
                    AddressRow{"domain and user", "smb://DOMAIN;anna@server/share"},
                    AddressRow{"user and port", "sftp://anna@127.0.0.1:2222/"},
                    AddressRow{"port only", "sftp://127.0.0.1:2222/"},
                    AddressRow{"colon and at sign in the path", "sftp://server/a:b@c"},
                    AddressRow{"at sign in the path", "sftp://server/home/anna@work/"},
                    AddressRow{"colon in the path after a port", "ftp://host:21/pub/file:1.txt"},
                    AddressRow{"ipv6 host", "sftp://[::1]/"},
                    AddressRow{"ipv6 host and port", "sftp://[fe80::1]:2222/home"},
                    AddressRow{"user and ipv6 host", "sftp://anna@[::1]:22/"},
                    AddressRow{"ipv6 host with an at sign in the path", "sftp://[::1]/a@b"},
                    AddressRow{"query", "dav://host/dav?x=1"},
                    AddressRow{"percent encoded space", "smb://server/my%20share"},
                    AddressRow{"percent encoded at sign in the user", "sftp://anna%40corp@host/"},
                    AddressRow{"empty", ""}),
    rowName);

}  // namespace
