/*
 * Tests the helpers that name drives on POSIX systems. unescapeUdevName turns udev's backslash-x
 * escapes back into bytes, and networkAddress rewrites a network mount's source as a URL.
 * gvfsShareAddress reads a GVfs share folder name into an address, and labelsByDevice reads a
 * by-label folder of links into a map from device path to label. The last test passes a parsed
 * mount table, the share lister and such a map to drivesFromMounts, then checks the text
 * Volumes::driveText makes for each drive.
 */
#include "platform/posix/volume_labels.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

#include <string>
#include <vector>

#include "platform/posix/mount_table.h"
#include "platform/volumes.h"
#include "support/param_name.h"
#include "support/temp_folder.h"

namespace {

using platform::posix::MountEntry;

struct UdevCase {
    std::string escaped;
    std::string label;
};

class UnescapeUdevName : public testing::TestWithParam<UdevCase> {};

TEST_P(UnescapeUdevName, UndoesHexEscapesOnly) {
    EXPECT_EQ(platform::posix::unescapeUdevName(GetParam().escaped), GetParam().label);
}

// Only a complete escape, a backslash, "x" and two hex digits, is decoded to one byte. A name made
// entirely of escapes is rebuilt byte by byte into a multi-byte name. An escape cut short at the
// end ("\x2") or one with non-hex digits ("\xzz") is kept literally.
INSTANTIATE_TEST_SUITE_P(
    Table, UnescapeUdevName,
    testing::Values(UdevCase{"BACKUP", "BACKUP"}, UdevCase{"My\\x20Stick", "My Stick"},
                    UdevCase{"a\\x2fb", "a/b"}, UdevCase{"\\xe6\\x95\\xb0\\xe6\\x8d\\xae", "数据"},
                    UdevCase{"cut\\x2", "cut\\x2"}, UdevCase{"not\\xzz", "not\\xzz"}));

struct AddressCase {
    std::string description;
    MountEntry mount;
    std::string address;
};

class NetworkAddress : public testing::TestWithParam<AddressCase> {};

TEST_P(NetworkAddress, IsTheShareAsTheUserKnowsIt) {
    EXPECT_EQ(platform::posix::networkAddress(GetParam().mount), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NetworkAddress,
    testing::Values(
        AddressCase{"cifs", {"/mnt/photos", "cifs", "//nas/photos"}, "smb://nas/photos"},
        AddressCase{"smb3", {"/mnt/p", "smb3", "//10.0.0.2/Public"}, "smb://10.0.0.2/Public"},
        AddressCase{"nfs4", {"/mnt/nas", "nfs4", "nas:/export"}, "nfs://nas/export"},
        AddressCase{"nfs", {"/mnt/nas", "nfs", "nas.local:/srv/a b"}, "nfs://nas.local/srv/a b"},
        AddressCase{"sshfs with a user and a path",
                    {"/home/u/box", "fuse.sshfs", "bob@example.org:/home/bob"},
                    "sftp://bob@example.org/home/bob"},
        AddressCase{"sshfs without a path",
                    {"/home/u/box", "fuse.sshfs", "example.org:"},
                    "sftp://example.org/"},
        AddressCase{"sshfs relative path",
                    {"/home/u/box", "fuse.sshfs", "example.org:data"},
                    "sftp://example.org/data"},
        AddressCase{"ext4 is local", {"/", "ext4", "/dev/sda2"}, ""},
        AddressCase{"vfat is local", {"/media/u/S", "vfat", "/dev/sdb1"}, ""},
        AddressCase{"a malformed nfs source", {"/mnt/x", "nfs", "nowhere"}, ""}),
    [](const testing::TestParamInfo<AddressCase>& row) {
        // The row description becomes the test name through alphanumericName, because gtest
        // accepts only letters, digits and underscores in parameter names.
        return testsupport::alphanumericName(row.param.description);
    });

struct ShareCase {
    std::string description;
    std::string folder;
    std::string address;
};

class GvfsShareAddress : public testing::TestWithParam<ShareCase> {};

TEST_P(GvfsShareAddress, ReadsGvfsNames) {
    EXPECT_EQ(platform::posix::gvfsShareAddress(GetParam().folder), GetParam().address);
}

// A share folder name is a scheme, a colon, and comma-separated key=value pairs. smb-share takes
// server and share, user and port are placed as in a URL, and ssl=true turns dav into davs. The
// dav prefix is appended still percent-encoded. A name without the scheme-and-colon form, or one
// with no host, gives an empty address.
INSTANTIATE_TEST_SUITE_P(
    Table, GvfsShareAddress,
    testing::Values(ShareCase{"sftp", "sftp:host=example.org", "sftp://example.org/"},
                    ShareCase{"sftp with user and port", "sftp:host=example.org,port=2222,user=bob",
                              "sftp://bob@example.org:2222/"},
                    ShareCase{"smb share", "smb-share:server=nas,share=photos", "smb://nas/photos"},
                    ShareCase{"smb share with user", "smb-share:server=nas,share=photos,user=ann",
                              "smb://ann@nas/photos"},
                    ShareCase{"ftp", "ftp:host=ftp.example.org", "ftp://ftp.example.org/"},
                    ShareCase{"webdav over TLS",
                              "dav:host=cloud.example.org,ssl=true,prefix=%2Fremote",
                              "davs://cloud.example.org%2Fremote"},
                    ShareCase{"webdav", "dav:host=intra,ssl=false", "dav://intra"},
                    ShareCase{"not a share", "Documents", ""},
                    ShareCase{"no host", "sftp:user=bob", ""}),
    [](const testing::TestParamInfo<ShareCase>& row) {
        return testsupport::alphanumericName(row.param.description);
    });

// A by-label folder as udev makes it: links named after the labels, pointing at device nodes.
TEST(LabelsByDevice, ReadsTheLinksOfTheFolder) {
    // Device nodes are plain files here. A by-label link's target is resolved to a path, so the
    // files only have to exist for that path to be real.
    testsupport::TempFolder dev;
    dev.writeFile("sdz1");
    dev.writeFile("sdz2");
    dev.makeFolder("by-label");
    // Link names carry udev's escapes, so the map must hold the unescaped label. "Gone" points at
    // nothing and must be left out.
    ASSERT_EQ(::symlink("../sdz1", dev.pathOf("by-label/My\\x20Stick").c_str()), 0);
    ASSERT_EQ(::symlink("../sdz2", dev.pathOf("by-label/BACKUP").c_str()), 0);
    ASSERT_EQ(::symlink("../gone", dev.pathOf("by-label/Gone").c_str()), 0);

    const platform::posix::DeviceLabels labels =
        platform::posix::labelsByDevice(dev.pathOf("by-label"));

    // The expected keys are fully resolved, because the temporary folder's own path may run
    // through a link. realpath gives the form the map's keys take.
    char real[PATH_MAX];
    ASSERT_NE(::realpath(dev.path().c_str(), real), nullptr);
    const std::string folder(real);
    EXPECT_EQ(labels, (platform::posix::DeviceLabels{{folder + "/sdz1", "My Stick"},
                                                     {folder + "/sdz2", "BACKUP"}}));
    // A by-label folder that does not exist yields an empty map, not an error.
    EXPECT_TRUE(platform::posix::labelsByDevice(dev.pathOf("nothing-here")).empty());
}

// The drive list's drives carry their labels: a volume's from its device, a network mount's and
// a GVfs share's address. The drive text shows the mount point, then the label.
TEST(DrivesFromMounts, AreLabelledAsADesktopNamesThem) {
    // Only the share folder under the GVfs mount becomes a drive. The GVfs mount itself is not
    // listed.
    testsupport::TempFolder gvfs;
    gvfs.makeFolder("sftp:host=example.org,user=bob");
    // The space in the stick's mount point is written in mountinfo's octal escape, as the kernel
    // writes it.
    const std::string table =
        "28 1 8:2 / / rw - ext4 /dev/sdy2 rw\n"
        "34 28 8:17 / /media/user/My\\040Stick rw - vfat /dev/sdy5 rw\n"
        "35 28 0:50 / /mnt/nas rw - nfs4 nas:/export rw\n"
        "36 28 0:51 / /mnt/photos rw - cifs //nas/photos rw\n"
        "37 28 8:3 / /home rw - ext4 /dev/sdy3 rw\n"
        "38 28 0:41 / " +
        gvfs.path() + " rw - fuse.gvfsd-fuse gvfsd-fuse rw\n";
    // Labels are keyed by source device, so "/" and the stick get one. /home's /dev/sdy3 has none
    // and is shown bare.
    const platform::posix::DeviceLabels labels{{"/dev/sdy2", "debian"}, {"/dev/sdy5", "数据 盘"}};

    const std::vector<platform::Drive> drives = platform::posix::drivesFromMounts(
        platform::posix::parseMountInfo(table), &platform::posix::listShareFolders, labels);

    std::vector<std::string> texts;
    for (const platform::Drive& drive : drives) {
        texts.push_back(platform::Volumes::driveText(drive));
    }
    // A volume shows its label in parentheses. A network mount and a GVfs share show their address
    // there instead.
    EXPECT_EQ(texts,
              (std::vector<std::string>{
                  "/ (debian)", "/home", "/media/user/My Stick (数据 盘)",
                  "/mnt/nas (nfs://nas/export)", "/mnt/photos (smb://nas/photos)",
                  gvfs.pathOf("sftp:host=example.org,user=bob") + " (sftp://bob@example.org/)"}));
}

}  // namespace
