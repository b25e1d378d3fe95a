/*
 * Tests the POSIX drive list from parsing to the session object. parseMountInfo reads
 * mountinfo-format text into MountEntry rows, isBrowsableMount and isServedLocally decide which
 * rows become drives and which may be examined, drivesFromMounts combines them, and
 * driveIndexForPath maps a path to its drive. The SystemProbe tests open real folders, one of them
 * a real FUSE mount whose server is killed, to check the codes a probe returns. The Volumes tests
 * run the session object over FakeVolumeSource, whose counters and hang switch show when the
 * source is asked, that per-drive folders survive a re-read, and that a drive that does not answer
 * holds nothing up.
 */
#include "platform/volumes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/posix/mount_table.h"
#include "support/fake_volume_source.h"
#include "support/fat_mount.h"
#include "support/temp_folder.h"

namespace {

using platform::Drive;
using platform::posix::MountEntry;

// Keeps the drives' own order, so a whole list can be compared with one EXPECT_EQ.
std::vector<std::string> mountPoints(const std::vector<Drive>& drives) {
    std::vector<std::string> points;
    for (const Drive& drive : drives) {
        points.push_back(drive.mountPoint);
    }
    return points;
}

// --- parsing ---------------------------------------------------------------------------------

TEST(ParseMountInfo, ReadsFieldsAroundOptionalTagsAndUnescapes) {
    // The fields before " - " are positional and are followed by any number of optional tags; the
    // type and source come after the separator. A line without a separator, one whose mount point
    // is relative, a blank line, and one with nothing after the separator are each skipped, which
    // leaves three entries.
    const std::string table =
        "28 1 254:0 / / rw,relatime shared:1 - ext4 /dev/vda rw\n"
        "90 28 8:17 /sub /media/user/My\\040Disk rw,nosuid shared:5 master:2 - vfat "
        "/dev/sdb1 rw,uid=1000\n"
        "91 28 0:50 / /mnt/back\\134slash\\011tab rw - fuse.sshfs user@host:/ rw\n"
        "garbage line without separator\n"
        "92 28 0:51 / relative rw - ext4 /dev/x rw\n"
        "\n"
        "93 28 0:52 / /srv rw -\n";
    const std::vector<MountEntry> mounts = platform::posix::parseMountInfo(table);
    ASSERT_EQ(mounts.size(), 3U);
    EXPECT_EQ(mounts[0].mountPoint, "/");
    EXPECT_EQ(mounts[0].fsType, "ext4");
    EXPECT_EQ(mounts[0].source, "/dev/vda");
    EXPECT_EQ(mounts[1].mountPoint, "/media/user/My Disk");
    EXPECT_EQ(mounts[1].fsType, "vfat");
    EXPECT_EQ(mounts[1].source, "/dev/sdb1");
    // Both octal escapes in the mount point are decoded, giving the backslash and tab that the
    // expected string holds.
    EXPECT_EQ(mounts[2].mountPoint, "/mnt/back\\slash\ttab");
    EXPECT_EQ(mounts[2].fsType, "fuse.sshfs");
    EXPECT_EQ(mounts[2].source, "user@host:/");
}

// The fourth field, the part of the source file system that is mounted, is kept as root. For a
// bind of a single file it is that file's path inside the source, not "/".
TEST(ParseMountInfo, KeepsThePartOfTheFileSystemThatIsMounted) {
    const std::vector<MountEntry> mounts = platform::posix::parseMountInfo(
        "28 1 254:0 / / rw - ext4 /dev/vda rw\n"
        "36 28 8:4 /var/lib/docker/containers/ab/hosts /etc/hosts rw - ext4 /dev/vda rw\n");
    ASSERT_EQ(mounts.size(), 2U);
    EXPECT_EQ(mounts[0].root, "/");
    EXPECT_EQ(mounts[1].root, "/var/lib/docker/containers/ab/hosts");
}

struct UnescapeCase {
    std::string field;
    std::string expected;
};

class UnescapeMountField : public testing::TestWithParam<UnescapeCase> {};

TEST_P(UnescapeMountField, UndoesOctalEscapesOnly) {
    EXPECT_EQ(platform::posix::unescapeMountField(GetParam().field), GetParam().expected);
}

// A backslash followed by exactly three octal digits becomes one byte, so "\377" yields a raw high
// byte that is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Table, UnescapeMountField,
    testing::Values(UnescapeCase{"/plain", "/plain"}, UnescapeCase{"/a\\040b", "/a b"},
                    UnescapeCase{"\\134", "\\"}, UnescapeCase{"/x\\012y", "/x\ny"},
                    UnescapeCase{"/raw\\377", "/raw\xFF"},
                    // Not three octal digits: left as it stands.
                    UnescapeCase{"/a\\04", "/a\\04"}, UnescapeCase{"/a\\089", "/a\\089"},
                    UnescapeCase{"/end\\", "/end\\"}));

// --- which mounts are drives -----------------------------------------------------------------

struct MountCase {
    std::string mountPoint;
    std::string fsType;
    std::string source;
    bool browsable;
};

// Lets gtest name a failing row by its mount point and type instead of dumping the struct's bytes.
void PrintTo(const MountCase& c, std::ostream* os) {
    *os << c.mountPoint << " (" << c.fsType << ")";
}

class BrowsableMount : public testing::TestWithParam<MountCase> {};

TEST_P(BrowsableMount, FollowsTheRules) {
    const MountCase& c = GetParam();
    // MountEntry takes mount point, type and source in that order.
    EXPECT_EQ(platform::posix::isBrowsableMount(MountEntry{c.mountPoint, c.fsType, c.source}),
              c.browsable);
}

// Kernel and runtime pseudo file systems are dropped by type. tmpfs is judged by where it is
// mounted: /tmp is kept, but /dev/shm, /run, /run/lock and /run/user/1000 are dropped. autofs is
// dropped wherever it sits, and so is the squashfs mount under /snap. Network and FUSE mounts
// count as browsable.
INSTANTIATE_TEST_SUITE_P(
    Table, BrowsableMount,
    testing::Values(
        MountCase{"/", "ext4", "/dev/sda2", true}, MountCase{"/", "overlay", "overlay", true},
        MountCase{"/home", "ext4", "/dev/sda3", true},
        MountCase{"/media/user/USB", "vfat", "/dev/sdb1", true},
        MountCase{"/run/media/user/Stick", "exfat", "/dev/sdc1", true},
        MountCase{"/mnt/data", "xfs", "/dev/sdd1", true},
        MountCase{"/net/share", "nfs4", "server:/export", true},
        MountCase{"/mnt/smb", "cifs", "//server/share", true},
        MountCase{"/home/user/remote", "fuse.sshfs", "user@host:/", true},
        MountCase{"/tmp", "tmpfs", "tmpfs", true}, MountCase{"/proc", "proc", "proc", false},
        MountCase{"/sys", "sysfs", "sysfs", false},
        MountCase{"/sys/fs/cgroup", "cgroup2", "cgroup2", false},
        MountCase{"/sys/fs/cgroup/cpu", "cgroup", "cgroup", false},
        MountCase{"/dev/pts", "devpts", "devpts", false},
        MountCase{"/dev/mqueue", "mqueue", "mqueue", false},
        MountCase{"/sys/kernel/tracing", "tracefs", "tracefs", false},
        MountCase{"/sys/kernel/debug", "debugfs", "debugfs", false},
        MountCase{"/sys/kernel/security", "securityfs", "securityfs", false},
        MountCase{"/sys/fs/pstore", "pstore", "pstore", false},
        MountCase{"/sys/fs/bpf", "bpf", "bpf", false},
        MountCase{"/sys/kernel/config", "configfs", "configfs", false},
        MountCase{"/sys/fs/fuse/connections", "fusectl", "fusectl", false},
        MountCase{"/dev/hugepages", "hugetlbfs", "hugetlbfs", false},
        MountCase{"/proc/sys/fs/binfmt_misc", "autofs", "systemd-1", false},
        MountCase{"/proc/sys/fs/binfmt_misc", "binfmt_misc", "binfmt_misc", false},
        MountCase{"/dev", "devtmpfs", "udev", false},
        MountCase{"/dev/shm", "tmpfs", "tmpfs", false}, MountCase{"/run", "tmpfs", "tmpfs", false},
        MountCase{"/run/lock", "tmpfs", "tmpfs", false},
        MountCase{"/run/user/1000", "tmpfs", "tmpfs", false},
        MountCase{"/run/user/1000/doc", "fuse.portal", "portal", false},
        MountCase{"/snap/core/123", "squashfs", "/dev/loop0", false},
        MountCase{"/misc", "autofs", "systemd-1", false},
        // The GVfs mount itself is not a drive: its share folders are.
        MountCase{"/run/user/1000/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse", false},
        MountCase{"/home/user/.cache/gvfs", "fuse.gvfsd-fuse", "gvfsd-fuse", false}));

// Only a file system that no server answers for may be examined while the drives are listed.
class ServedLocally : public testing::TestWithParam<MountCase> {};

// The browsable column is reused here as the expected isServedLocally answer.
TEST_P(ServedLocally, FollowsTheType) {
    const MountCase& c = GetParam();
    EXPECT_EQ(platform::posix::isServedLocally(MountEntry{c.mountPoint, c.fsType, c.source}),
              c.browsable);
}

// Kernel-handled disk and memory file systems are local. Every FUSE type is not, fuseblk included
// even though it has a block device, and neither are nfs4, cifs or 9p, where a process or host
// must answer.
INSTANTIATE_TEST_SUITE_P(
    Table, ServedLocally,
    testing::Values(MountCase{"/", "ext4", "/dev/sda2", true},
                    MountCase{"/", "overlay", "overlay", true},
                    MountCase{"/tmp", "tmpfs", "tmpfs", true},
                    MountCase{"/media/usb", "vfat", "/dev/sdb1", true},
                    MountCase{"/media/ntfs", "fuseblk", "/dev/sdc1", false},
                    MountCase{"/mnt/fat", "fuse.fusefat", "/tmp/fat.img", false},
                    MountCase{"/home/user/remote", "fuse.sshfs", "user@host:/", false},
                    MountCase{"/net/share", "nfs4", "server:/export", false},
                    MountCase{"/mnt/smb", "cifs", "//server/share", false},
                    MountCase{"/mnt/9p", "9p", "hostshare", false}));

// A bind of a part of a file system is examined only where no server stands between: a file
// bound onto a FUSE mount, or below one, stays listed untouched.
TEST(DrivesFromMounts, ExaminesOnlyLocalBindsOnLocalPaths) {
    testsupport::TempFolder folder;
    folder.writeFile("hosts");
    const std::string file = folder.pathOf("hosts");
    // Builds a two-line table: the root with parentType, and a bind of "/x/hosts" from that source
    // onto the real file, with the given type.
    const auto table = [&file](const std::string& type, const std::string& source,
                               const std::string& parentType) {
        return "28 1 8:2 / / rw - " + parentType + " /dev/sda2 rw\n" + "36 28 8:4 /x/hosts " +
               file + " rw - " + type + " " + source + " rw\n";
    };
    // True when the parsed table yields a drive whose mount point is exactly the bound file.
    const auto listed = [](const std::string& text, const std::string& mountPoint) {
        const std::vector<Drive> drives =
            platform::posix::drivesFromMounts(platform::posix::parseMountInfo(text));
        return std::any_of(drives.begin(), drives.end(),
                           [&](const Drive& drive) { return drive.mountPoint == mountPoint; });
    };
    // A local bind on a local root is examined, found to be a file, and dropped. With a server in
    // the way, either as the bind's own type or as the root's, it is kept without being looked at.
    EXPECT_FALSE(listed(table("ext4", "/dev/sda2", "ext4"), file));
    EXPECT_TRUE(listed(table("fuse.sshfs", "user@host:/", "ext4"), file));
    EXPECT_TRUE(listed(table("nfs4", "server:/export", "ext4"), file));
    // On a path that crosses a FUSE mount: the stat could wait for its server.
    EXPECT_TRUE(listed(table("ext4", "/dev/sda2", "fuse.sshfs"), file));
}

// A recorded table of a desktop system, with the GVfs mount placed on a real temporary folder
// that holds two shares.
TEST(DrivesFromMounts, KeepsVolumesAndGvfsSharesAndDropsPseudoMounts) {
    // The share folders and the plain file sit under one folder, so listing that folder must keep
    // the folders and leave not-a-share out.
    testsupport::TempFolder gvfs;
    gvfs.makeFolder("sftp:host=example.org");
    gvfs.makeFolder("smb-share:server=nas,share=photos");
    gvfs.writeFile("not-a-share");
    testsupport::TempFolder other;
    other.writeFile("hostname");

    // The proc, sysfs, devtmpfs, devpts, tmpfs-under-/run, cgroup2 and GVfs entries must all be
    // dropped. The ext4 bind onto the real file "hostname" is local, so it is examined and dropped
    // as well.
    const std::string table =
        "22 28 0:21 / /proc rw,relatime shared:13 - proc proc rw\n"
        "23 28 0:22 / /sys rw,relatime shared:2 - sysfs sysfs rw\n"
        "24 28 0:5 / /dev rw,nosuid shared:3 - devtmpfs udev rw,size=8k\n"
        "25 24 0:23 / /dev/pts rw shared:4 - devpts devpts rw\n"
        "26 28 0:24 / /run rw,nosuid shared:5 - tmpfs tmpfs rw\n"
        "28 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
        "29 23 0:25 / /sys/fs/cgroup rw shared:9 - cgroup2 cgroup2 rw\n"
        "30 28 8:3 / /home rw,relatime shared:30 - ext4 /dev/sda3 rw\n"
        "31 26 0:26 / /run/lock rw shared:6 - tmpfs tmpfs rw\n"
        "32 26 0:40 / /run/user/1000 rw shared:7 - tmpfs tmpfs rw\n"
        "33 32 0:41 / " +
        gvfs.path() +
        " rw,nosuid shared:8 - fuse.gvfsd-fuse gvfsd-fuse rw,user_id=1000\n"
        "34 28 8:17 / /media/user/My\\040Stick rw shared:40 - vfat /dev/sdb1 rw\n"
        "35 28 0:50 / /mnt/nas rw shared:41 - nfs4 nas:/export rw\n"
        "36 28 8:4 /hostname " +
        other.pathOf("hostname") + " rw - ext4 /dev/sda2 rw\n";

    const std::vector<Drive> drives =
        platform::posix::drivesFromMounts(platform::posix::parseMountInfo(table));
    // Expected drives are the two disks, the stick, the nfs mount and the two share folders.
    std::vector<std::string> expected = {"/",
                                         "/home",
                                         "/media/user/My Stick",
                                         "/mnt/nas",
                                         gvfs.pathOf("sftp:host=example.org"),
                                         gvfs.pathOf("smb-share:server=nas,share=photos")};
    // Sorted because drivesFromMounts orders drives by mount point, and the temporary folders can
    // lie anywhere in that order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(mountPoints(drives), expected);
}

// Stacked mounts on one point collapse to the later line. /mnt/x shows the exfat rather than the
// vfat beneath it. /mnt/y disappears because its top mount is autofs, even though the ext4 under
// it would be browsable.
TEST(DrivesFromMounts, TheLastMountOnAMountPointWins) {
    const std::string table =
        "28 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "40 28 8:17 / /mnt/x rw - vfat /dev/sdb1 rw\n"
        "41 40 8:33 / /mnt/x rw - exfat /dev/sdc1 rw\n"
        "42 28 8:18 / /mnt/y rw - ext4 /dev/sdb2 rw\n"
        "43 42 0:60 / /mnt/y rw - autofs systemd-1 rw\n";
    const std::vector<Drive> drives =
        platform::posix::drivesFromMounts(platform::posix::parseMountInfo(table));
    ASSERT_EQ(mountPoints(drives), (std::vector<std::string>{"/", "/mnt/x"}));
    EXPECT_EQ(drives[1].fsType, "exfat");
}

// A GVfs mount whose folder cannot be listed adds nothing and raises no error, and the other
// drives still come through.
TEST(DrivesFromMounts, AGvfsMountThatCannotBeListedGivesNoShares) {
    const std::string table =
        "28 1 8:2 / / rw - ext4 /dev/sda2 rw\n"
        "33 28 0:41 / /nonexistent/gvfs rw - fuse.gvfsd-fuse gvfsd-fuse rw\n";
    EXPECT_EQ(
        mountPoints(platform::posix::drivesFromMounts(platform::posix::parseMountInfo(table))),
        (std::vector<std::string>{"/"}));
}

// Runs on the machine's real mount table, so it checks only what holds on any system: the root is
// present and no pseudo mount leaks in.
TEST(EnumerateDrives, ListsTheRootAndNoPseudoFileSystem) {
    const std::vector<Drive> drives = platform::enumerateDrives();
    const std::vector<std::string> points = mountPoints(drives);
    EXPECT_NE(std::find(points.begin(), points.end(), "/"), points.end());
    for (const Drive& drive : drives) {
        // pathIsOnMount also catches mounts below these points, such as /dev/pts or
        // /sys/fs/cgroup.
        EXPECT_FALSE(platform::pathIsOnMount(drive.mountPoint, "/proc")) << drive.mountPoint;
        EXPECT_FALSE(platform::pathIsOnMount(drive.mountPoint, "/sys")) << drive.mountPoint;
        EXPECT_FALSE(platform::pathIsOnMount(drive.mountPoint, "/dev")) << drive.mountPoint;
        EXPECT_NE(drive.fsType, "cgroup2") << drive.mountPoint;
    }
}

// --- longest prefix --------------------------------------------------------------------------

struct PrefixCase {
    std::string path;
    // An empty value means the path belongs to no drive.
    std::string expectedMountPoint;  // empty: no drive
};

class DriveForPath : public testing::TestWithParam<PrefixCase> {};

TEST_P(DriveForPath, TakesTheLongestMountPointAtAComponentBoundary) {
    // "/media/usb" and "/media/usb2" share a string prefix, which checks that matching stops at a
    // component boundary.
    const std::vector<Drive> drives = {{"/", "ext4", ""},
                                       {"/home", "ext4", ""},
                                       {"/media/usb", "vfat", "STICK"},
                                       {"/media/usb2", "vfat", ""},
                                       {"/home/user/remote", "fuse.sshfs", ""}};
    const auto index = platform::driveIndexForPath(drives, GetParam().path);
    if (GetParam().expectedMountPoint.empty()) {
        EXPECT_FALSE(index.has_value());
    } else {
        ASSERT_TRUE(index.has_value());
        EXPECT_EQ(drives[*index].mountPoint, GetParam().expectedMountPoint);
    }
}

// "/homework" and "/media/usb22" only share characters with a mount point, so they fall back to
// "/". A trailing slash still matches "/home". Deeper mounts win over shorter ones, so
// "/home/user/remote/deep/er" goes to the sshfs drive. Relative and empty paths match nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, DriveForPath,
    testing::Values(PrefixCase{"/", "/"}, PrefixCase{"/etc", "/"}, PrefixCase{"/home", "/home"},
                    PrefixCase{"/home/", "/home"}, PrefixCase{"/home/user/docs", "/home"},
                    PrefixCase{"/homework", "/"}, PrefixCase{"/media/usb", "/media/usb"},
                    PrefixCase{"/media/usb/a/b", "/media/usb"},
                    PrefixCase{"/media/usb2/x", "/media/usb2"}, PrefixCase{"/media/usb22", "/"},
                    PrefixCase{"/home/user/remote/deep/er", "/home/user/remote"},
                    PrefixCase{"/home/user/remotely", "/home"}, PrefixCase{"relative/path", ""},
                    PrefixCase{"", ""}));

// --- error codes -----------------------------------------------------------------------------

struct ErrnoCase {
    int errnoValue;
    int driveCode;
    int folderCode;
};

class ErrorCodes : public testing::TestWithParam<ErrnoCase> {};

// One errno is mapped twice, once for a drive and once for a folder. The rows pin both tables: 0
// gives 0, network, access and device failures share one pair, and ENOENT and ENOTDIR differ
// between the two tables.
TEST_P(ErrorCodes, MapTheFailure) {
    EXPECT_EQ(platform::driveErrorCode(GetParam().errnoValue), GetParam().driveCode);
    EXPECT_EQ(platform::folderErrorCode(GetParam().errnoValue), GetParam().folderCode);
}

INSTANTIATE_TEST_SUITE_P(Table, ErrorCodes,
                         testing::Values(ErrnoCase{0, 0, 0}, ErrnoCase{ENOENT, 68, 76},
                                         ErrnoCase{ENOTCONN, 68, 75}, ErrnoCase{EIO, 68, 75},
                                         ErrnoCase{EACCES, 68, 75}, ErrnoCase{ESTALE, 68, 75},
                                         ErrnoCase{EHOSTDOWN, 68, 75}, ErrnoCase{ENODEV, 68, 75},
                                         ErrnoCase{ENXIO, 68, 75}, ErrnoCase{ETIMEDOUT, 68, 75},
                                         ErrnoCase{ENOTDIR, 76, 76}, ErrnoCase{EMFILE, 75, 75},
                                         ErrnoCase{ENOMEM, 75, 75}));

// The TempFolder lives only inside the inner block, so when it closes the path in gone no longer
// exists.
TEST(SystemProbe, AMountPointThatIsGoneIsUnavailable) {
    std::string gone;
    {
        testsupport::TempFolder folder;
        gone = folder.path();
    }
    const auto source = platform::makeSystemVolumeSource();
    // A missing mount point counts as an unavailable drive, not as an error of its own.
    EXPECT_EQ(source->probe(Drive{gone, "vfat", ""}), platform::kErrorDriveUnavailable);
}

TEST(SystemProbe, AFuseMountWhoseServerDiedIsUnavailable) {
    std::string reason;
    // When a FUSE mount cannot be made here, create leaves the cause in reason and the test is
    // skipped with it.
    auto fat = testsupport::FatMount::create(reason);
    if (!fat) {
        GTEST_SKIP() << reason;
    }
    const auto source = platform::makeSystemVolumeSource();
    const Drive drive{fat->path(), "fuse.fusefat", ""};
    // Probing a live mount must succeed first, so the later failure is known to come from the
    // killed server.
    ASSERT_EQ(source->probe(drive), 0) << "the live mount opens";

    // The live mount is listed as a drive by the real enumeration too.
    const std::vector<std::string> points = mountPoints(platform::enumerateDrives());
    EXPECT_NE(std::find(points.begin(), points.end(), fat->path()), points.end());

    // With its server gone the mount point still exists, but opening it fails with ENOTCONN, which
    // probe reports as unavailable.
    fat->killServer();
    EXPECT_EQ(platform::openFolderErrno(fat->path()), ENOTCONN);
    EXPECT_EQ(source->probe(drive), platform::kErrorDriveUnavailable);
    // A dead mount stays listed: it is a drive that cannot be used, not one that went away.
    const std::vector<std::string> after = mountPoints(platform::enumerateDrives());
    EXPECT_NE(std::find(after.begin(), after.end(), fat->path()), after.end());
}

TEST(SystemProbe, AnOpenableMountPointIsAvailable) {
    testsupport::TempFolder folder;
    EXPECT_EQ(platform::makeSystemVolumeSource()->probe(Drive{folder.path(), "ext4", ""}), 0);
}

// A file in place of a mount point gives a failure code, but not the unavailable one.
TEST(SystemProbe, AMountPointThatIsAFileGivesAnotherCode) {
    testsupport::TempFolder folder;
    folder.writeFile("file");
    const int code =
        platform::makeSystemVolumeSource()->probe(Drive{folder.pathOf("file"), "", ""});
    EXPECT_NE(code, 0);
    EXPECT_NE(code, platform::kErrorDriveUnavailable);
}

// A permission failure is reported the same way as a missing drive.
TEST(SystemProbe, AMountPointWithoutPermissionIsUnavailable) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root opens every folder whatever its permissions";
    }
    testsupport::TempFolder folder;
    folder.makeFolder("locked");
    ASSERT_EQ(chmod(folder.pathOf("locked").c_str(), 0), 0);
    EXPECT_EQ(platform::makeSystemVolumeSource()->probe(Drive{folder.pathOf("locked"), "", ""}),
              platform::kErrorDriveUnavailable);
    // Restored after the check, which still runs when the EXPECT fails because EXPECT does not
    // stop the test.
    chmod(folder.pathOf("locked").c_str(), 0700);
}

// --- the session's drives --------------------------------------------------------------------

using testsupport::FakeVolumeSource;

// Works on the FakeVolumeSource's drives only, so the current folders do not depend on the
// machine.
TEST(Volumes, EachDriveRemembersItsCurrentFolder) {
    auto source = std::make_shared<FakeVolumeSource>();
    source->setDrives({{"/", "ext4", ""}, {"/home", "ext4", ""}, {"/media/usb", "vfat", "STICK"}});
    platform::Volumes volumes(source);
    ASSERT_EQ(volumes.drives().size(), 3U);

    // Until a folder is visited, a drive's current folder is its mount point.
    EXPECT_EQ(volumes.currentFolder(0), "/");
    EXPECT_EQ(volumes.currentFolder(1), "/home");
    EXPECT_EQ(volumes.currentFolder(2), "/media/usb");

    // Each path is filed under its drive by longest mount point. /etc/apt goes to "/", and the
    // later /home/user replaces /home/user/docs for /home.
    volumes.rememberFolder("/home/user/docs");
    volumes.rememberFolder("/etc/apt");
    volumes.rememberFolder("/media/usb/photos");
    volumes.rememberFolder("/home/user");
    EXPECT_EQ(volumes.currentFolder(0), "/etc/apt");
    EXPECT_EQ(volumes.currentFolder(1), "/home/user");
    EXPECT_EQ(volumes.currentFolder(2), "/media/usb/photos");

    // The memory is kept by mount point, so it survives a re-read that reorders the drives.
    source->setDrives({{"/media/usb", "vfat", "STICK"}, {"/", "ext4", ""}});
    volumes.reread();
    // Two reads of the source: one at construction and one from reread.
    EXPECT_EQ(source->rereads, 2);
    ASSERT_EQ(volumes.drives().size(), 2U);
    EXPECT_EQ(volumes.currentFolder(0), "/media/usb/photos");
    EXPECT_EQ(volumes.currentFolder(1), "/etc/apt");
    // An index beyond the drive list gives an empty folder, not a failure.
    EXPECT_EQ(volumes.currentFolder(7), "");
}

// A drive is asked about itself only when it is to be shown, once, and again after a re-read.
TEST(Volumes, DescribesADriveOnlyWhenAskedAndOnce) {
    // Three drives, so one drive that is never described can show that describe touches only the
    // index it is given.
    auto source = std::make_shared<FakeVolumeSource>();
    source->setDrives(
        {{"/", "ext4", ""}, {"/media/usb", "vfat", ""}, {"/mnt/disc", "iso9660", ""}});
    source->describedLabel = "LABEL";
    platform::Volumes volumes(source);
    EXPECT_TRUE(source->described.empty());

    // The repeated call checks that a drive is described once, and the out-of-range one that no
    // question goes to the source.
    volumes.describe(1);
    volumes.describe(1);
    volumes.describe(9);  // no such drive: nothing is asked
    EXPECT_EQ(source->described, std::vector<std::string>{"/media/usb"});
    EXPECT_EQ(volumes.drives()[1].label, "LABEL");
    EXPECT_EQ(volumes.drives()[2].label, "");

    // A re-read drops the labels it had learned, so the next describe asks the source again.
    volumes.reread();
    EXPECT_EQ(volumes.drives()[1].label, "");
    volumes.describe(1);
    EXPECT_EQ(source->described, (std::vector<std::string>{"/media/usb", "/media/usb"}));
}

// A drive that does not answer when it is to be shown (a stopped server, a disk spinning up) does
// not hold the window: it is shown without its label at once, and gets the label from the one
// question asked once it answers.
TEST(Volumes, ADriveThatDoesNotAnswerIsShownAsItIsUntilItDoes) {
    // The second drive's describe blocks until release is called, much like a server that has
    // stopped.
    auto source = std::make_shared<FakeVolumeSource>();
    source->setDrives({{"/", "ext4", ""}, {"/media/usb", "vfat", ""}});
    source->entries[1].hangs = true;
    source->describedLabel = "LABEL";
    platform::Volumes volumes(source);

    const auto started = std::chrono::steady_clock::now();
    volumes.describe(1);
    volumes.describe(1);
    // Two calls on a hung drive together stay within twice kDescribeLimit plus a second of slack,
    // so neither call waits on the source beyond the limit.
    EXPECT_LT(std::chrono::steady_clock::now() - started,
              platform::Volumes::kDescribeLimit * 2 + std::chrono::seconds(1));
    EXPECT_EQ(volumes.drives()[1].label, "");

    // After release the pending question finishes. The loop keeps calling describe until the label
    // shows up or ten seconds pass.
    source->release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (volumes.drives()[1].label.empty() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        volumes.describe(1);
    }
    EXPECT_EQ(volumes.drives()[1].label, "LABEL");
    // Despite the many describe calls, only one question went to the source, since the one left
    // pending is reused.
    EXPECT_EQ(source->describedSoFar(), std::vector<std::string>{"/media/usb"});
}

// "/media/usb" is marked unavailable in the fake source, so probe can be checked alongside the
// lookups.
TEST(Volumes, FindsDrivesByTextAndPath) {
    auto source = std::make_shared<FakeVolumeSource>();
    source->setDrives({{"/", "ext4", ""}, {"/media/usb", "vfat", "STICK"}});
    source->setUnavailable("/media/usb");
    platform::Volumes volumes(source);

    EXPECT_EQ(platform::Volumes::driveText(volumes.drives()[0]), "/");
    EXPECT_EQ(platform::Volumes::driveText(volumes.drives()[1]), "/media/usb (STICK)");
    // A drive is found by its full text with the label, and also by its bare mount point. "/media"
    // is neither, so it matches nothing.
    EXPECT_EQ(volumes.driveIndexForText("/media/usb (STICK)"), std::optional<std::size_t>(1));
    EXPECT_EQ(volumes.driveIndexForText("/media/usb"), std::optional<std::size_t>(1));
    EXPECT_EQ(volumes.driveIndexForText("/"), std::optional<std::size_t>(0));
    EXPECT_FALSE(volumes.driveIndexForText("/media").has_value());
    EXPECT_EQ(volumes.driveIndexForPath("/media/usb/x"), std::optional<std::size_t>(1));
    // "/media/usbx" only shares characters with "/media/usb", so it belongs to "/".
    EXPECT_EQ(volumes.driveIndexForPath("/media/usbx"), std::optional<std::size_t>(0));

    EXPECT_EQ(volumes.probe(0), 0);
    EXPECT_EQ(volumes.probe(1), platform::kErrorDriveUnavailable);
    // An index past the end probes as unavailable rather than failing.
    EXPECT_EQ(volumes.probe(2), platform::kErrorDriveUnavailable);
}

TEST(ProcessCurrentFolder, IsTheWorkingDirectory) {
    testsupport::TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    ASSERT_EQ(chdir(folder.path().c_str()), 0);
    const std::string seen = platform::processCurrentFolder();
    std::filesystem::current_path(before);
    // Both sides are made canonical because the temporary folder's path may run through links,
    // which getcwd reports resolved.
    EXPECT_EQ(std::filesystem::canonical(seen), std::filesystem::canonical(folder.path()));
}

}  // namespace
