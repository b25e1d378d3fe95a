// Network shares on Windows: which addresses are shares, and that no mounter program is started.
// The connection itself and the system's dialog need a network and a desktop; they are not run.
#include "platform/network_address.h"
#include "platform/network_mount.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An address string and whether isSupportedNetworkAddress must accept it.
struct AddressRow {
    std::string address;
    bool supported;
};

class NetworkAddressTest : public testing::TestWithParam<AddressRow> {};

TEST_P(NetworkAddressTest, ServerAndShareAreNeeded) {
    EXPECT_EQ(platform::isSupportedNetworkAddress(GetParam().address), GetParam().supported)
        << GetParam().address;
}

// A server and a non-empty share are both required. Backslash, forward-slash and smb: forms are
// all accepted, with the scheme in either case, and a trailing backslash after the share is
// allowed. A server alone, an empty server name, a drive path and an empty string are all refused.
INSTANTIATE_TEST_SUITE_P(
    Addresses, NetworkAddressTest,
    testing::Values(AddressRow{"\\\\server\\share", true},
                    AddressRow{"\\\\server\\share\\folder", true},
                    AddressRow{"\\\\server\\share\\", true}, AddressRow{"//server/share", true},
                    AddressRow{"smb://server/share", true}, AddressRow{"SMB://server/share", true},
                    AddressRow{"\\\\server", false}, AddressRow{"\\\\server\\", false},
                    AddressRow{"\\\\\\share", false}, AddressRow{"smb://server", false},
                    AddressRow{"C:\\share", false}, AddressRow{"", false},
                    AddressRow{"\\\\serv\xFF\\share", false}));

TEST(NetworkDriveWin32Test, SystemConnectsSharesWithoutAProgram) {
    EXPECT_TRUE(platform::defaultMounterCommand().empty());
}

// A non-empty command is still not started. The outcome must fail, name the command in its error
// text, and leave out the password it was given.
TEST(NetworkDriveWin32Test, MounterCommandIsNotRun) {
    const platform::MountOutcome outcome =
        platform::mountNetworkShare({"gio", "mount"}, "\\\\server\\share", "user", "secret");
    EXPECT_FALSE(outcome.connected);
    EXPECT_NE(outcome.errorText.find("gio"), std::string::npos) << outcome.errorText;
    EXPECT_EQ(outcome.errorText.find("secret"), std::string::npos);
}

// The default command, which is empty here, is passed with a drive path, so the refusal must come
// from the address check and carry a message.
TEST(NetworkDriveWin32Test, AddressThatIsNoShareIsRefusedBeforeAnyConnection) {
    const platform::MountOutcome outcome =
        platform::mountNetworkShare(platform::defaultMounterCommand(), "C:\\x", "", "");
    EXPECT_FALSE(outcome.connected);
    EXPECT_FALSE(outcome.errorText.empty());
}

}  // namespace
