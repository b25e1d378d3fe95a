#include "platform/file_renamer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/error_reason.h"
#include "platform/folder_listing.h"
#include "platform/posix/rename_methods.h"
#include "support/fat_mount.h"
#include "support/temp_folder.h"

namespace platform::posix {
// Readable parameter names in test listings.
void PrintTo(RenameMethod method, std::ostream* out);
}  // namespace platform::posix

namespace {

using platform::FolderRenamer;
using platform::posix::RenameMethod;
using platform::posix::renameWithMethod;
using testsupport::TempFolder;

// What a folder holds, entry by entry: "file:<content>", "folder" or "link:<target>". Comparing it
// before and after a refused rename shows that nothing was lost, moved or changed.
using Contents = std::vector<std::pair<std::string, std::string>>;

Contents contentsOf(const TempFolder& folder) {
    Contents contents;
    for (const std::string& name : folder.entries()) {
        struct stat own {};
        if (::lstat(folder.pathOf(name).c_str(), &own) != 0) {
            contents.emplace_back(name, "vanished");
        } else if (S_ISDIR(own.st_mode)) {
            contents.emplace_back(name, "folder");
        } else if (S_ISLNK(own.st_mode)) {
            char target[4096];
            const auto length = ::readlink(folder.pathOf(name).c_str(), target, sizeof target);
            contents.emplace_back(name,
                                  "link:" + std::string(target, static_cast<std::size_t>(length)));
        } else {
            contents.emplace_back(name, "file:" + folder.readFile(name));
        }
    }
    return contents;
}

std::string errorText(int code) {
    return code == 0 ? "success" : std::strerror(code);
}

class FolderFd {
public:
    explicit FolderFd(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {}
    ~FolderFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FolderFd(const FolderFd&) = delete;
    FolderFd& operator=(const FolderFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// One way of renaming: a method forced on its own, or FolderRenamer choosing for itself.
using Way = std::optional<RenameMethod>;

std::string wayName(const Way& way) {
    if (!way) {
        return "FolderRenamer";
    }
    switch (*way) {
        case RenameMethod::NoReplaceFlag:
            return "NoReplaceFlag";
        case RenameMethod::LinkThenUnlink:
            return "LinkThenUnlink";
        case RenameMethod::CheckThenRename:
            return "CheckThenRename";
    }
    return "unknown";
}

std::error_code renameBy(const Way& way, const std::string& folder, const std::string& from,
                         const std::string& to) {
    if (!way) {
        return FolderRenamer(folder).renameNoReplace(from, to);
    }
    FolderFd fd(folder);
    EXPECT_GE(fd.get(), 0) << std::strerror(errno);
    return renameWithMethod(fd.get(), *way, from, to);
}

}  // namespace

void platform::posix::PrintTo(RenameMethod method, std::ostream* out) {
    *out << wayName(method);
}

namespace {

const std::vector<Way> allWays = {RenameMethod::NoReplaceFlag, RenameMethod::LinkThenUnlink,
                                  RenameMethod::CheckThenRename, std::nullopt};

struct Entry {
    enum Kind { File, Folder, Symlink, HardLink } kind;
    std::string name;
    std::string target;  // of a symlink, or the file a hard link shares
};

void create(const TempFolder& folder, const Entry& entry) {
    switch (entry.kind) {
        case Entry::File:
            folder.writeFile(entry.name);
            break;
        case Entry::Folder:
            folder.makeFolder(entry.name);
            break;
        case Entry::Symlink:
            folder.makeSymlink(entry.name, entry.target);
            break;
        case Entry::HardLink:
            ASSERT_EQ(
                ::link(folder.pathOf(entry.target).c_str(), folder.pathOf(entry.name).c_str()), 0);
            break;
    }
}

struct RenameCase {
    const char* label;
    std::vector<Entry> before;
    std::string from;
    std::string to;
    int expectedErrno;
    Contents after;  // empty: the same as before
};

void PrintTo(const RenameCase& rename, std::ostream* out) {
    *out << rename.label;
}

const std::string longName(256, 'x');

const std::vector<RenameCase> renameCases = {
    {"Success", {{Entry::File, "a.txt", ""}}, "a.txt", "b.txt", 0, {{"b.txt", "file:a.txt"}}},
    {"CaseOnlyOnCaseSensitiveFolder",
     {{Entry::File, "ReadMe.TXT", ""}},
     "ReadMe.TXT",
     "readme.txt",
     0,
     {{"readme.txt", "file:ReadMe.TXT"}}},
    {"IntoTemporaryName",
     {{Entry::File, "ReadMe.TXT", ""}},
     "ReadMe.TXT",
     "~readme.txt",
     0,
     {{"~readme.txt", "file:ReadMe.TXT"}}},
    {"NotUtf8BytesKept",
     {{Entry::File, "bad\xff\xfe.txt", ""}},
     "bad\xff\xfe.txt",
     "BAD\xff\xfe.TXT",
     0,
     {{"BAD\xff\xfe.TXT", "file:bad\xff\xfe.txt"}}},
    {"SymlinkMovesAsLink",
     {{Entry::File, "a", ""}, {Entry::Symlink, "link", "a"}},
     "link",
     "moved",
     0,
     {{"a", "file:a"}, {"moved", "link:a"}}},
    {"TargetIsFile", {{Entry::File, "a", ""}, {Entry::File, "b", ""}}, "a", "b", EEXIST, {}},
    {"TargetIsFolder", {{Entry::File, "a", ""}, {Entry::Folder, "b", ""}}, "a", "b", EEXIST, {}},
    {"TargetIsDanglingSymlink",
     {{Entry::File, "a", ""}, {Entry::Symlink, "b", "nowhere"}},
     "a",
     "b",
     EEXIST,
     {}},
    {"TargetDiffersOnlyInCase",
     {{Entry::File, "ReadMe.TXT", ""}, {Entry::File, "readme.txt", ""}},
     "ReadMe.TXT",
     "readme.txt",
     EEXIST,
     {}},
    {"TargetIsHardLinkOfSource",
     {{Entry::File, "a", ""}, {Entry::HardLink, "b", "a"}},
     "a",
     "b",
     EEXIST,
     {}},
    {"TargetIsSource", {{Entry::File, "a", ""}}, "a", "a", EEXIST, {}},
    {"SourceMissing", {{Entry::File, "b", ""}}, "a", "c", ENOENT, {}},
    {"TargetNameTooLong", {{Entry::File, "a", ""}}, "a", longName, ENAMETOOLONG, {}},
};

class RenameTable : public ::testing::TestWithParam<std::tuple<Way, RenameCase>> {};

TEST_P(RenameTable, RenamesOrRefusesWithoutChangingAnythingElse) {
    const auto& [way, rename] = GetParam();
    TempFolder folder;
    for (const Entry& entry : rename.before) {
        create(folder, entry);
    }
    const Contents before = contentsOf(folder);

    const std::error_code error = renameBy(way, folder.path(), rename.from, rename.to);

    // The last resort alone, on a file system whose plain rename replaces an existing name,
    // refuses every rename to a free name: it cannot be made without that risk.
    if (way == RenameMethod::CheckThenRename && rename.expectedErrno == 0) {
        EXPECT_EQ(error, platform::replaceRiskError()) << error.message();
        EXPECT_EQ(contentsOf(folder), before);
        return;
    }
    EXPECT_EQ(error.value(), rename.expectedErrno)
        << "got " << error.message() << ", expected " << errorText(rename.expectedErrno);
    EXPECT_EQ(contentsOf(folder), rename.after.empty() ? before : rename.after);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, RenameTable,
                         ::testing::Combine(::testing::ValuesIn(allWays),
                                            ::testing::ValuesIn(renameCases)),
                         [](const auto& row) {
                             return wayName(std::get<0>(row.param)) + "_" +
                                    std::get<1>(row.param).label;
                         });

// A read-only folder: as root, permission bits are ignored, so the folder is bind-mounted
// read-only; as another user its write permission is taken away.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(std::string& skipReason) {
        if (::geteuid() != 0) {
            ::chmod(source_.path().c_str(), 0555);
            path_ = source_.path();
            expectedErrno_ = EACCES;
            return;
        }
        if (::mount(source_.path().c_str(), view_.path().c_str(), nullptr, MS_BIND, nullptr) != 0) {
            skipReason = std::string("cannot bind-mount a folder: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
        if (::mount(nullptr, view_.path().c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                    nullptr) != 0) {
            skipReason = std::string("cannot make a bind mount read-only: ") + std::strerror(errno);
            return;
        }
        path_ = view_.path();
        expectedErrno_ = EROFS;
    }
    ~ReadOnlyFolder() {
        if (mounted_) {
            ::umount2(view_.path().c_str(), MNT_DETACH);
        }
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    const TempFolder& writable() const { return source_; }
    const std::string& path() const { return path_; }  // empty when not available
    int expectedErrno() const { return expectedErrno_; }

private:
    TempFolder source_;
    TempFolder view_;
    std::string path_;
    int expectedErrno_ = 0;
    bool mounted_ = false;
};

class ReadOnlyTable : public ::testing::TestWithParam<Way> {};

TEST_P(ReadOnlyTable, RefusesAndChangesNothing) {
    std::string skipReason;
    ReadOnlyFolder readOnly(skipReason);
    if (readOnly.path().empty()) {
        GTEST_SKIP() << skipReason;
    }
    readOnly.writable().writeFile("a.txt");
    const Contents before = contentsOf(readOnly.writable());

    const std::error_code error = renameBy(GetParam(), readOnly.path(), "a.txt", "b.txt");

    EXPECT_EQ(error.value(), readOnly.expectedErrno()) << error.message();
    EXPECT_EQ(contentsOf(readOnly.writable()), before);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, ReadOnlyTable, ::testing::ValuesIn(allWays),
                         [](const auto& row) { return wayName(row.param); });

// Names that are not a plain entry of the folder would let a rename leave it.
struct NameCase {
    const char* label;
    const char* from;
    const char* to;
};

void PrintTo(const NameCase& names, std::ostream* out) {
    *out << names.label;
}

class NotPlainName : public ::testing::TestWithParam<NameCase> {};

TEST_P(NotPlainName, IsRefusedAsInvalid) {
    TempFolder folder;
    folder.writeFile("a");
    folder.makeFolder("sub");
    const Contents before = contentsOf(folder);

    const std::error_code error =
        FolderRenamer(folder.path()).renameNoReplace(GetParam().from, GetParam().to);

    EXPECT_EQ(error.value(), EINVAL) << error.message();
    EXPECT_EQ(contentsOf(folder), before);
}

INSTANTIATE_TEST_SUITE_P(Names, NotPlainName,
                         ::testing::Values(NameCase{"IntoSubfolder", "a", "sub/a"},
                                           NameCase{"Empty", "a", ""}, NameCase{"Dot", "a", "."},
                                           NameCase{"DotDot", "a", ".."},
                                           NameCase{"SourceThroughSubfolder", "sub/../a", "b"}),
                         [](const auto& row) { return std::string(row.param.label); });

struct UnopenableCase {
    const char* label;
    const char* name;  // in a fresh temporary folder
    bool createAsFile;
    int expectedErrno;
};

void PrintTo(const UnopenableCase& folder, std::ostream* out) {
    *out << folder.label;
}

class UnopenableFolder : public ::testing::TestWithParam<UnopenableCase> {};

TEST_P(UnopenableFolder, FailsEveryRenameWithTheOpenError) {
    TempFolder parent;
    if (GetParam().createAsFile) {
        parent.writeFile(GetParam().name);
    }
    const FolderRenamer renamer(parent.pathOf(GetParam().name));

    EXPECT_EQ(renamer.openError().value(), GetParam().expectedErrno);
    for (const auto& [from, to] : {std::pair{"a", "b"}, std::pair{"x", "y"}}) {
        EXPECT_EQ(renamer.renameNoReplace(from, to).value(), GetParam().expectedErrno);
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, UnopenableFolder,
                         ::testing::Values(UnopenableCase{"Missing", "missing", false, ENOENT},
                                           UnopenableCase{"AFile", "file", true, ENOTDIR}),
                         [](const auto& row) { return std::string(row.param.label); });

TEST(FolderRenamer, OpensAnExistingFolderWithoutError) {
    TempFolder folder;
    EXPECT_FALSE(FolderRenamer(folder.path()).openError());
}

TEST(FolderRenamer, KeepsRenamingInTheFolderItOpenedAfterTheFolderMoves) {
    TempFolder parent;
    parent.makeFolder("first");
    parent.writeFile("first/a");
    const FolderRenamer renamer(parent.pathOf("first"));
    ASSERT_EQ(::rename(parent.pathOf("first").c_str(), parent.pathOf("moved").c_str()), 0);
    parent.makeFolder("first");  // a new folder under the old path
    parent.writeFile("first/a");

    EXPECT_FALSE(renamer.renameNoReplace("a", "b"));

    EXPECT_TRUE(parent.exists("moved/b"));
    EXPECT_TRUE(parent.exists("first/a"));
    EXPECT_FALSE(parent.exists("first/b"));
}

// --- A file system that ignores case and has neither RENAME_NOREPLACE nor hard links ---------

class FatFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skipReason;
        fat_ = testsupport::FatMount::create(skipReason);
        if (!fat_) {
            GTEST_SKIP() << skipReason;
        }
        folder_.emplace(fat_->path());
    }
    void TearDown() override { folder_.reset(); }

    const TempFolder& folder() const { return *folder_; }

    std::unique_ptr<testsupport::FatMount> fat_;
    std::optional<TempFolder> folder_;
};

TEST_F(FatFolder, LacksTheSafeMethodsSoTheFallbackIsNeeded) {
    folder().writeFile("a.txt");
    FolderFd fd(folder().path());

    EXPECT_EQ(renameWithMethod(fd.get(), RenameMethod::NoReplaceFlag, "a.txt", "b.txt").value(),
              EINVAL);
    EXPECT_EQ(renameWithMethod(fd.get(), RenameMethod::LinkThenUnlink, "a.txt", "b.txt").value(),
              EPERM);
    EXPECT_EQ(contentsOf(folder()), (Contents{{"a.txt", "file:a.txt"}}));
}

// fusefat's rename replaces an existing name, and nothing else there renames without that risk: a
// rename to a new name is refused with the reason, and the folder is left exactly as it was (the
// probe of the file system leaves nothing behind either).
TEST_F(FatFolder, RenamesToANewNameAreRefusedRatherThanRiskReplacing) {
    const std::vector<std::pair<std::string, std::string>> renames = {
        {"ReadMe.TXT", "~readme.txt"}, {"Notes.Md", "notes.txt"}, {"DATA.BIN", "~DATA.BIN"}};
    for (const auto& [name, target] : renames) {
        folder().writeFile(name);
    }
    const Contents before = contentsOf(folder());
    const FolderRenamer renamer(folder().path());
    FolderFd fd(folder().path());

    for (const auto& [name, target] : renames) {
        EXPECT_EQ(renamer.renameNoReplace(name, target), platform::replaceRiskError()) << name;
        EXPECT_EQ(renameWithMethod(fd.get(), RenameMethod::CheckThenRename, name, target),
                  platform::replaceRiskError())
            << name;
    }
    EXPECT_EQ(contentsOf(folder()), before);
    std::error_code error;
    std::vector<std::string> names = renamer.listNames(error);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"DATA.BIN", "Notes.Md", "ReadMe.TXT"}));
    EXPECT_NE(platform::errorReason(platform::replaceRiskError()).find("无法保证改名时不覆盖"),
              std::string::npos);
}

TEST_F(FatFolder, DirectCaseOnlyRenameChangesTheCase) {
    folder().writeFile("README.TXT");

    const std::error_code error =
        FolderRenamer(folder().path()).renameNoReplace("README.TXT", "readme.txt");

    EXPECT_FALSE(error) << error.message();
    EXPECT_EQ(contentsOf(folder()), (Contents{{"readme.txt", "file:README.TXT"}}));
}

// The kernel refuses some clashes before the file system is asked, so the FolderRenamer first
// settles on the last resort with a rename that works, to put the last resort's own check to test.
class FatClashTable : public FatFolder, public ::testing::WithParamInterface<Way> {};

TEST_P(FatClashTable, RenameOntoAnotherFileDifferingInCaseIsRefused) {
    folder().writeFile("a.txt");
    folder().writeFile("B.TXT");
    folder().writeFile("spare");
    const FolderRenamer renamer(folder().path());
    ASSERT_EQ(renamer.renameNoReplace("spare", "spare.moved"), platform::replaceRiskError());
    const Contents before = contentsOf(folder());
    FolderFd fd(folder().path());

    for (const auto& [from, to] :
         {std::pair{"a.txt", "b.txt"}, std::pair{"a.txt", "B.TXT"}, std::pair{"A.TXT", "b.Txt"}}) {
        const std::error_code error = GetParam() ? renameWithMethod(fd.get(), *GetParam(), from, to)
                                                 : renamer.renameNoReplace(from, to);
        EXPECT_EQ(error.value(), EEXIST) << from << " -> " << to << ": " << error.message();
    }
    EXPECT_EQ(contentsOf(folder()), before);
}

INSTANTIATE_TEST_SUITE_P(EveryWay, FatClashTable, ::testing::ValuesIn(allWays),
                         [](const auto& row) { return wayName(row.param); });

// fusefat removes the source before it finds that it cannot store the new name; the renamer must
// not let it get that far.
struct RefusedNameCase {
    const char* label;
    std::string to;
    int expectedErrno;  // 0: whatever the file system answers, as long as it is a failure
};

void PrintTo(const RefusedNameCase& name, std::ostream* out) {
    *out << name.label;
}

class FatRefusedNameTable : public FatFolder,
                            public ::testing::WithParamInterface<RefusedNameCase> {};

TEST_P(FatRefusedNameTable, LeavesTheFileUnderItsOwnName) {
    folder().writeFile("Source.TXT");
    const Contents before = contentsOf(folder());
    const FolderRenamer renamer(folder().path());
    FolderFd fd(folder().path());

    const std::error_code viaRenamer = renamer.renameNoReplace("Source.TXT", GetParam().to);
    const std::error_code viaLastResort =
        renameWithMethod(fd.get(), RenameMethod::CheckThenRename, "Source.TXT", GetParam().to);

    EXPECT_TRUE(viaRenamer);
    EXPECT_TRUE(viaLastResort);
    if (GetParam().expectedErrno != 0) {
        EXPECT_EQ(viaRenamer.value(), GetParam().expectedErrno) << viaRenamer.message();
    }
    EXPECT_EQ(contentsOf(folder()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FatRefusedNameTable,
    ::testing::Values(RefusedNameCase{"TooLong", "~" + std::string(255, 'l'), ENAMETOOLONG},
                      RefusedNameCase{"Colon", "a:b", 0}, RefusedNameCase{"Asterisk", "a*b", 0},
                      RefusedNameCase{"Question", "a?b", 0}),
    [](const auto& row) { return std::string(row.param.label); });

TEST_F(FatFolder, DeadServerFailsListingAndRenameWithNotConnected) {
    folder().writeFile("a.txt");
    const FolderRenamer renamer(folder().path());
    fat_->killServer();

    std::error_code listError;
    platform::listFolderFiles(folder().path(), listError);

    EXPECT_EQ(listError.value(), ENOTCONN);
    EXPECT_EQ(renamer.renameNoReplace("a.txt", "b.txt").value(), ENOTCONN);
}

// The listing through the open folder: every name exactly as stored, hidden names and folders
// included, wherever the folder's path leads by now; an error once the folder is gone.
TEST(FolderRenamerListing, ListsEveryNameOfTheOpenFolder) {
    TempFolder parent;
    parent.makeFolder("work");
    const std::string path = parent.pathOf("work");
    for (const char* name : {"ReadMe.TXT", "readme.txt", ".hidden", "~tmp"}) {
        const int fd = ::open((path + "/" + name).c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        ASSERT_GE(fd, 0) << name;
        ::close(fd);
    }
    ASSERT_EQ(::mkdir((path + "/Sub").c_str(), 0700), 0);
    const FolderRenamer renamer(path);
    std::error_code error;
    std::vector<std::string> names = renamer.listNames(error);
    ASSERT_FALSE(error) << error.message();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{".hidden", "ReadMe.TXT", "Sub", "readme.txt", "~tmp"}));

    // Moved away: the renamer still lists its own folder.
    ASSERT_EQ(::rename(path.c_str(), parent.pathOf("moved").c_str()), 0);
    ASSERT_EQ(::mkdir(path.c_str(), 0700), 0);  // a different folder under the old path
    names = renamer.listNames(error);
    ASSERT_FALSE(error) << error.message();
    EXPECT_EQ(names.size(), 5u);

    // Emptied and removed: no listing, and no empty list passed off as one.
    const std::string moved = parent.pathOf("moved");
    for (const char* name : {"ReadMe.TXT", "readme.txt", ".hidden", "~tmp"}) {
        ASSERT_EQ(::unlink((moved + "/" + name).c_str()), 0);
    }
    ASSERT_EQ(::rmdir((moved + "/Sub").c_str()), 0);
    ASSERT_EQ(::rmdir(moved.c_str()), 0);
    names = renamer.listNames(error);
    EXPECT_TRUE(names.empty());
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
}

}  // namespace
