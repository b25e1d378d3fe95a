/*
 * Checks platform::isSupportedNetworkAddress against a table of labelled addresses. smb, sftp,
 * ftp, dav, davs and nfs with a host are accepted, as is upper-case SMB. http, file, a missing or
 * empty host, plain paths, options and the empty string are refused.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/network_address.h"
#include "support/param_name.h"

// The addresses that the desktop's mounter (GVfs) is asked to connect.
namespace {

struct AddressRow {
    const char* what;
    std::string address;
    bool supported;
};

class SupportedAddress : public testing::TestWithParam<AddressRow> {};

TEST_P(SupportedAddress, IsRecognised) {
    EXPECT_EQ(platform::isSupportedNetworkAddress(GetParam().address), GetParam().supported);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, SupportedAddress,
    testing::Values(
        AddressRow{"smb", "smb://server/share", true},
        AddressRow{"SMB upper case", "SMB://server/share", true},
        AddressRow{"sftp with user and port", "sftp://anna@127.0.0.1:2222/", true},
        AddressRow{"ftp", "ftp://ftp.example/", true}, AddressRow{"dav", "dav://host/dav", true},
        AddressRow{"davs", "davs://host/dav", true}, AddressRow{"nfs", "nfs://host/export", true},
        AddressRow{"http", "http://host/", false}, AddressRow{"file", "file:///etc", false},
        AddressRow{"no host", "smb://", false}, AddressRow{"empty host", "smb:///share", false},
        AddressRow{"a path", "/mnt/share", false}, AddressRow{"an option", "--unmount", false},
        AddressRow{"empty", "", false}),
    [](const testing::TestParamInfo<AddressRow>& row) {
        // Labels contain spaces, which gtest does not allow in parameter names, so they pass
        // through alphanumericName first.
        return testsupport::alphanumericName(row.param.what);
    });

}  // namespace
