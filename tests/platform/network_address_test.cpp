#include <gtest/gtest.h>

#include <string>

#include "platform/network_drive.h"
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
    testing::Values(PasswordRow{"user and password", "sftp://anna:secret@server/", true},
                    PasswordRow{"empty user", "ftp://:secret@host/", true},
                    PasswordRow{"domain, user and password", "smb://dom;anna:pw@server/share",
                                true},
                    PasswordRow{"password with an @", "dav://anna:p@ss@host/dav", true},
                    PasswordRow{"user only", "smb://anna@server/share", false},
                    PasswordRow{"user and port", "sftp://anna@127.0.0.1:2222/", false},
                    PasswordRow{"port only", "sftp://127.0.0.1:2222/", false},
                    PasswordRow{"colon and @ in the path", "sftp://server/a:b@c", false},
                    PasswordRow{"no scheme", "anna:secret@server", false}),
    [](const testing::TestParamInfo<PasswordRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

}  // namespace
