// Nothing lost on any file system: the real conversion run over real folders, with awkward names,
// names already taken, faults injected from inside the run's yield, and a crash. For every case the
// folder is recorded before and after, and the same promises are checked:
//   - the file contents are exactly the same multiset (less what the injected fault removed, plus
//     what it added);
//   - every selected file is under its target name, or under its old name and in the run report;
//   - no "~" name appears that was not there before.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "core/conversion_run.h"
#include "core/run_journal.h"
#include "platform/file_renamer.h"
#include "platform/termination_requests.h"
#include "support/fake_main_window_view.h"
#include "support/fat_mount.h"
#include "support/param_name.h"
#include "support/scratch_mount.h"
#include "support/temp_folder.h"

namespace core {
void PrintTo(CaseDirection direction, std::ostream* out) {
    *out << (direction == CaseDirection::Lower ? "lower" : "upper");
}
}  // namespace core

namespace {

using core::CaseDirection;
using core::TargetName;
using testsupport::FakeMainWindowView;
using testsupport::TempFolder;

std::uint64_t contentHash(const std::string& content) {
    std::uint64_t hash = 1469598103934665603ULL;  // FNV-1a
    for (const char byte : content) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    }
    return hash;
}

// The regular files of a folder by name, with their contents' hashes.
std::map<std::string, std::uint64_t> recordFiles(const TempFolder& folder) {
    std::map<std::string, std::uint64_t> files;
    for (const std::string& name : folder.entries()) {
        struct stat info {};
        if (::lstat(folder.pathOf(name).c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
            files[name] = contentHash(folder.readFile(name));
        }
    }
    return files;
}

std::multiset<std::uint64_t> hashesOf(const std::map<std::string, std::uint64_t>& files) {
    std::multiset<std::uint64_t> hashes;
    for (const auto& [name, hash] : files) {
        hashes.insert(hash);
    }
    return hashes;
}

// ---------------------------------------------------------------------------------------------
// File systems

enum class FileSystem { Tmpfs, Ext4, Fat };

const char* fileSystemName(FileSystem fileSystem) {
    switch (fileSystem) {
        case FileSystem::Tmpfs:
            return "tmpfs";
        case FileSystem::Ext4:
            return "ext4";
        case FileSystem::Fat:
            return "fat";
    }
    return "?";
}

void PrintTo(FileSystem fileSystem, std::ostream* out) {
    *out << fileSystemName(fileSystem);
}

// What a scenario needs of the file system beyond plain files.
enum Needs : unsigned {
    kNothing = 0,
    kCaseSensitive = 1,  // two names that differ only in case
    kSymlinks = 2,
    kAnyBytes = 4,         // names that are not valid UTF-8, control characters, backslashes
    kRemountable = 8,      // a mount of our own that can be made read-only in place
    kKillableServer = 16,  // a FUSE server that can die
    kNonAscii = 32         // names beyond ASCII (fusefat refuses them with EPERM)
};

std::string describeNeeds(unsigned needs) {
    std::string text;
    const std::pair<unsigned, const char*> names[] = {
        {kCaseSensitive, " names that differ only in case;"},
        {kSymlinks, " symbolic links;"},
        {kAnyBytes, " names with any bytes;"},
        {kRemountable, " a mount that can be made read-only in place;"},
        {kKillableServer, " a server that can die;"},
        {kNonAscii, " names beyond ASCII (fusefat refuses them);"}};
    for (const auto& [need, name] : names) {
        if ((needs & need) != 0) {
            text += name;
        }
    }
    return text;
}

unsigned capabilities(FileSystem fileSystem) {
    switch (fileSystem) {
        case FileSystem::Tmpfs:
        case FileSystem::Ext4:
            return kCaseSensitive | kSymlinks | kAnyBytes | kRemountable | kNonAscii;
        case FileSystem::Fat:
            return kKillableServer;
    }
    return 0;
}

// A mounted file system for one test, or the reason it cannot be had.
struct Mounted {
    std::unique_ptr<testsupport::ScratchMount> scratch;
    std::unique_ptr<testsupport::FatMount> fat;
    std::string skipReason;

    std::string path() const {
        if (scratch) {
            return scratch->path();
        }
        return fat ? fat->path() : std::string();
    }
};

Mounted mount(FileSystem fileSystem) {
    Mounted mounted;
    switch (fileSystem) {
        case FileSystem::Tmpfs:
            mounted.scratch = testsupport::ScratchMount::create(
                testsupport::ScratchMount::Kind::Tmpfs, mounted.skipReason);
            break;
        case FileSystem::Ext4:
            mounted.scratch = testsupport::ScratchMount::create(
                testsupport::ScratchMount::Kind::Ext4Loop, mounted.skipReason);
            break;
        case FileSystem::Fat:
            mounted.fat = testsupport::FatMount::create(mounted.skipReason);
            break;
    }
    return mounted;
}

// ---------------------------------------------------------------------------------------------
// Scenarios

enum class Fault { None, DeleteEntry, RenameEntryAway, TargetAppears, FolderReadOnly, ServerDies };

struct Scenario {
    const char* what;
    // Files created before the run and selected; their content is their own name.
    std::vector<std::string> selected;
    // Set-up beyond the selected files, which may depend on the direction (unselected files,
    // folders, links).
    std::function<void(const TempFolder&, CaseDirection)> setUp;
    unsigned needs = kNothing;
    Fault fault = Fault::None;
};

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.what;
}

const std::string k255 = std::string(251, 'L') + ".Txt";
const std::string k254 = std::string(250, 'L') + ".Txt";

std::string tildeTarget(const std::string& name, CaseDirection direction) {
    return "~" + TargetName(name, direction);
}

const std::vector<std::string> kThree = {"Alpha.Txt", "Bravo.Txt", "Charlie.Txt"};

std::vector<Scenario> scenarios() {
    return {
        {"not UTF-8", {"Caf\xe9.TXT", "X\xff\xfe.Dat"}, nullptr, kAnyBytes},
        {"255 bytes, the temporary name cannot exist", {k255}, nullptr, kNothing},
        {"254 bytes", {k254}, nullptr, kNothing},
        {"control characters and a backslash",
         {"New\nLine.Txt", "Tab\tName.Txt", "Back\\Slash.Txt"},
         nullptr,
         kAnyBytes},
        {"spaces at the ends and a leading dash",
         {" Lead.Txt", "Trail.Txt ", "-Dash.Txt"},
         nullptr,
         kNothing},
        {"begins with a tilde", {"~Tmp.TXT"}, nullptr, kNothing},
        {"differ only in case", {"Readme.txt", "README.TXT"}, nullptr, kCaseSensitive},
        {"case form changes length", {"Straße.txt", "İstanbul.txt", "ﬁle.txt"}, nullptr, kNonAscii},
        {"greek final sigma", {"ΣΟΦΟΣ.TXT"}, nullptr, kNonAscii},
        {"full-width latin", {"ＦｕｌｌＷｉｄｔｈ.Ｔｘｔ"}, nullptr, kNonAscii},
        {"emoji", {"😀Smile.PNG"}, nullptr, kNonAscii},
        {"no letters at all", {"12345 (6)_7.88"}, nullptr, kNothing},
        {"tilde plus target exists and is not selected",
         {"ReadMe.TXT"},
         [](const TempFolder& folder, CaseDirection direction) {
             folder.writeFile(tildeTarget("ReadMe.TXT", direction), "bystander");
         },
         kNothing},
        {"target exists as a folder",
         {"ReadMe.TXT"},
         [](const TempFolder& folder, CaseDirection direction) {
             folder.makeFolder(TargetName("ReadMe.TXT", direction));
         },
         kCaseSensitive},
        {"target exists as a dangling link",
         {"ReadMe.TXT"},
         [](const TempFolder& folder, CaseDirection direction) {
             folder.makeSymlink(TargetName("ReadMe.TXT", direction), "nowhere");
         },
         kCaseSensitive | kSymlinks},
        {"entry deleted during the run", kThree, nullptr, kNothing, Fault::DeleteEntry},
        {"entry renamed away during the run", kThree, nullptr, kNothing, Fault::RenameEntryAway},
        {"a file appears under the target name", kThree, nullptr, kCaseSensitive,
         Fault::TargetAppears},
        {"folder becomes read-only", kThree, nullptr, kRemountable, Fault::FolderReadOnly},
        {"file system becomes unavailable", kThree, nullptr, kKillableServer, Fault::ServerDies},
    };
}

using FaultParam = std::tuple<Scenario, CaseDirection, FileSystem>;

class FaultSuite : public testing::TestWithParam<FaultParam> {};

TEST_P(FaultSuite, NothingIsLostAndEveryMissIsReported) {
    const auto& [scenario, direction, fileSystem] = GetParam();
    const unsigned missing = scenario.needs & ~capabilities(fileSystem);
    if (missing != 0) {
        GTEST_SKIP() << fileSystemName(fileSystem) << " cannot hold this case: it lacks"
                     << describeNeeds(missing);
    }
    Mounted mounted = mount(fileSystem);
    if (mounted.path().empty()) {
        GTEST_SKIP() << fileSystemName(fileSystem) << " unavailable: " << mounted.skipReason;
    }
    auto folder = std::make_unique<TempFolder>(mounted.path());
    for (const std::string& name : scenario.selected) {
        folder->writeFile(name);
    }
    if (scenario.setUp) {
        scenario.setUp(*folder, direction);
    }
    const std::map<std::string, std::uint64_t> before = recordFiles(*folder);
    const std::vector<std::string> entriesBefore = folder->entries();

    core::MainWindowState state;
    FakeMainWindowView view;
    view.showFolder(folder->path());
    for (std::size_t index = 0; index < view.names().size(); ++index) {
        const std::string& name = view.names()[index];
        if (std::find(scenario.selected.begin(), scenario.selected.end(), name) !=
            scenario.selected.end()) {
            view.select({static_cast<int>(index)});
        }
    }
    ASSERT_EQ(view.selectedNames().size(), scenario.selected.size())
        << "the listing lost or changed a name";

    // The fault strikes the second selected entry, from the yield after the first was renamed.
    std::multiset<std::uint64_t> removed;
    std::multiset<std::uint64_t> added;
    std::set<std::string> createdByFault;
    std::string victim;
    const int faultYield = static_cast<int>(view.names().size()) + 1;
    bool serverDead = false;
    view.onYield = [&](int yieldNumber) {
        if (yieldNumber != faultYield || scenario.fault == Fault::None) {
            return;
        }
        victim = view.selectedNames().at(1);
        const std::string victimPath = folder->pathOf(victim);
        switch (scenario.fault) {
            case Fault::None:
                break;
            case Fault::DeleteEntry:
                removed.insert(contentHash(victim));
                ASSERT_EQ(::unlink(victimPath.c_str()), 0);
                break;
            case Fault::RenameEntryAway:
                ASSERT_EQ(::rename(victimPath.c_str(), folder->pathOf("moved away").c_str()), 0);
                createdByFault.insert("moved away");
                break;
            case Fault::TargetAppears: {
                const std::string target = TargetName(victim, direction);
                folder->writeFile(target, "newcomer");
                added.insert(contentHash("newcomer"));
                createdByFault.insert(target);
                break;
            }
            case Fault::FolderReadOnly:
                ASSERT_TRUE(mounted.scratch->setReadOnly(true));
                break;
            case Fault::ServerDies:
                mounted.fat->killServer();
                serverDead = true;
                break;
        }
    };

    const core::RunReport report = core::ConversionRun(view, state, direction);
    EXPECT_EQ(state.DoneFiles, static_cast<std::int16_t>(scenario.selected.size()));
    std::map<std::string, const core::RenameFailure*> reported;
    for (const core::RenameFailure& failure : report.failures) {
        reported[failure.name] = &failure;
    }

    if (serverDead) {
        // The re-read found nothing on the dead mount, so every entry is reported: those after the
        // fault with the system's error, the one renamed before it as not confirmed. Mounting the
        // image again shows what the file system really holds.
        for (const std::string& name : scenario.selected) {
            EXPECT_EQ(reported.count(name), 1u) << name << " not in the report";
        }
        ASSERT_TRUE(mounted.fat->restartServer()) << "the FAT image could not be mounted again";
    }
    if (scenario.fault == Fault::FolderReadOnly) {
        ASSERT_TRUE(mounted.scratch->setReadOnly(false));
    }

    const std::map<std::string, std::uint64_t> after = recordFiles(*folder);

    // 1. Contents: the same multiset, less what the fault removed, plus what it added.
    std::multiset<std::uint64_t> expected = hashesOf(before);
    for (const std::uint64_t hash : removed) {
        expected.erase(expected.find(hash));
    }
    expected.insert(added.begin(), added.end());
    EXPECT_EQ(hashesOf(after), expected) << "a file's content was lost, doubled or changed";

    // 2. Every selected file is under its target, or under its old name and reported; one that the
    //    fault took away is reported.
    for (const std::string& name : scenario.selected) {
        const std::string target = TargetName(name, direction);
        const auto atTarget = after.find(target);
        const bool converted = atTarget != after.end() && atTarget->second == contentHash(name);
        if (name == victim) {
            EXPECT_EQ(reported.count(name), 1u) << "the fault's victim is not reported";
            continue;
        }
        if (converted) {
            if (!serverDead) {
                EXPECT_EQ(reported.count(name), 0u) << name << " converted but reported";
            } else if (reported.count(name) == 1) {
                EXPECT_EQ(reported[name]->step, core::FailedStep::Unconfirmed) << name;
            }
            continue;
        }
        const auto atOldName = after.find(name);
        EXPECT_TRUE(atOldName != after.end() && atOldName->second == contentHash(name))
            << name << " is under neither its target nor its own name";
        EXPECT_EQ(reported.count(name), 1u) << name << " kept its name but is not reported";
    }

    // 3. No new "~" name, other than a target that itself begins with "~".
    std::set<std::string> targets;
    for (const std::string& name : scenario.selected) {
        targets.insert(TargetName(name, direction));
    }
    for (const std::string& name : folder->entries()) {
        if (name.front() == '~' && createdByFault.count(name) == 0 && targets.count(name) == 0) {
            EXPECT_NE(std::find(entriesBefore.begin(), entriesBefore.end(), name),
                      entriesBefore.end())
                << "left under a temporary name: " << name;
        }
    }
    folder.reset();
}

std::string paramName(const testing::TestParamInfo<FaultParam>& info) {
    std::string name = std::string(fileSystemName(std::get<2>(info.param))) + "_" +
                       (std::get<1>(info.param) == CaseDirection::Lower ? "lower" : "upper") + "_";
    return name + testsupport::alphanumericName(std::get<0>(info.param).what);
}

INSTANTIATE_TEST_SUITE_P(
    Scenarios, FaultSuite,
    testing::Combine(testing::ValuesIn(scenarios()),
                     testing::Values(CaseDirection::Lower, CaseDirection::Upper),
                     testing::Values(FileSystem::Tmpfs, FileSystem::Ext4, FileSystem::Fat)),
    paramName);

// A whole file system that is read-only: every rename is refused, nothing changes, all reported.
TEST(FaultReadOnlyMount, EveryFileKeepsItsNameAndIsReported) {
    std::string reason;
    const auto scratch =
        testsupport::ScratchMount::create(testsupport::ScratchMount::Kind::Tmpfs, reason);
    if (!scratch) {
        GTEST_SKIP() << reason;
    }
    std::vector<std::string> entries;
    {
        TempFolder folder(scratch->path());
        for (const std::string& name : kThree) {
            folder.writeFile(name);
        }
        ASSERT_TRUE(scratch->setReadOnly(true));
        core::MainWindowState state;
        FakeMainWindowView view;
        view.showFolder(folder.path());
        view.selectAll();
        const core::RunReport report = core::ConversionRun(view, state, CaseDirection::Upper);
        ASSERT_EQ(report.failures.size(), 3u);
        for (const core::RenameFailure& failure : report.failures) {
            EXPECT_EQ(failure.step, core::FailedStep::FirstRename);
            EXPECT_EQ(failure.reason, std::errc::read_only_file_system);
        }
        entries = folder.entries();
        ASSERT_TRUE(scratch->setReadOnly(false));
    }
    EXPECT_EQ(entries, (std::vector<std::string>{"Alpha.Txt", "Bravo.Txt", "Charlie.Txt"}));
}

// A crash at a random moment: a child process converts 5,000 files and is killed with SIGKILL
// while it runs. Every content must still be there, and at most one file (the one in flight) may
// be under a "~" name.
TEST(FaultCrash, KilledMidRunLeavesEveryFileAndAtMostOneTemporaryName) {
    constexpr int kFiles = 5000;
    TempFolder folder;
    std::multiset<std::uint64_t> before;
    for (int index = 0; index < kFiles; ++index) {
        const std::string name = "File" + std::to_string(index) + ".Dat";
        folder.writeFile(name);
        before.insert(contentHash(name));
    }
    std::random_device seed;
    std::mt19937 random(seed());
    const int killAfter = std::uniform_int_distribution<int>(1, kFiles - 1)(random);

    int progress[2];
    ASSERT_EQ(::pipe(progress), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(progress[0]);
        core::MainWindowState state;
        FakeMainWindowView view;
        view.showFolder(folder.path());
        view.selectAll();
        std::int16_t reported = 0;
        view.onYield = [&](int) {
            if (state.DoneFiles != reported) {  // one byte per renamed file
                reported = state.DoneFiles;
                const char tick = 1;
                (void)!::write(progress[1], &tick, 1);
            }
        };
        core::ConversionRun(view, state, CaseDirection::Lower);
        ::_exit(0);
    }
    ::close(progress[1]);
    int seen = 0;
    char buffer[256];
    while (seen < killAfter) {
        const ssize_t got = ::read(progress[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        seen += static_cast<int>(got);
    }
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(progress[0]);

    const std::map<std::string, std::uint64_t> after = recordFiles(folder);
    int temporary = 0;
    int lower = 0;
    for (const auto& [name, hash] : after) {
        temporary += name.front() == '~' ? 1 : 0;
        lower += name.rfind("file", 0) == 0 ? 1 : 0;
    }
    std::cout << "[ crash    ] killed after " << seen << " reported renames"
              << (WIFSIGNALED(status) ? "" : " (the run had already finished)") << ": " << lower
              << " files converted, " << temporary << " under a \"~\" name\n";
    EXPECT_EQ(hashesOf(after), before) << "a file was lost or doubled";
    EXPECT_LE(temporary, 1);
}

// ---------------------------------------------------------------------------------------------
// Interrupted runs: a child process converts a folder with the real core and platform, with the
// journal and the stop request that the program uses, and is ended mid-run.

struct ChildRun {
    pid_t pid = -1;
    int progress = -1;  // one byte per converted file
};

// Starts a child that converts every file of `folder` to lower case, journaling into
// `journalFolder`, and that stops between two files on SIGTERM as the program does. It exits with
// 3 when the run stopped on the request, 0 when it ran to the end. A traced child waits, stopped,
// for the parent to follow its system calls.
ChildRun startConversionChild(const TempFolder& folder, const TempFolder& journalFolder,
                              bool traced = false) {
    int progress[2];
    if (::pipe(progress) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child != 0) {
        ::close(progress[1]);
        return {child, progress[0]};
    }
    ::close(progress[0]);
    if (traced) {
        // Stopped until the parent follows this process's system calls.
        ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        ::raise(SIGSTOP);
    }
    if (platform::catchTerminationRequests()) {
        ::_exit(2);
    }
    core::MainWindowState state;
    FakeMainWindowView view;
    view.showFolder(folder.path());
    view.selectAll();
    std::int16_t reported = 0;
    view.onYield = [&](int) {
        if (state.DoneFiles != reported) {
            reported = state.DoneFiles;
            const char tick = 1;
            (void)!::write(progress[1], &tick, 1);
        }
    };
    core::RunEnvironment environment;
    environment.journalFolder = journalFolder.path();
    environment.fileIdentities = view.identities();
    environment.stopRequested = [] { return platform::terminationRequested(); };
    const core::RunReport report =
        core::ConversionRun(view, state, CaseDirection::Lower, environment);
    ::_exit(report.stopped ? 3 : 0);
}

// Reads the child's progress until `count` files were converted (or it ended).
int waitForProgress(const ChildRun& child, int count) {
    int seen = 0;
    char buffer[256];
    while (seen < count) {
        const ssize_t got = ::read(child.progress, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        seen += static_cast<int>(got);
    }
    return seen;
}

std::vector<std::string> makeFiles(const TempFolder& folder, int count,
                                   std::multiset<std::uint64_t>& contents) {
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index) {
        const std::string name = "File" + std::to_string(index) + ".Dat";
        folder.writeFile(name);
        contents.insert(contentHash(name));
        names.push_back(name);
    }
    return names;
}

// Every file is under its old name or its target, with its own content, and nothing else is in
// the folder.
void expectEveryFileUnderItsOldOrTargetName(const TempFolder& folder,
                                            const std::vector<std::string>& names) {
    const std::map<std::string, std::uint64_t> after = recordFiles(folder);
    std::set<std::string> expectedNames;
    for (const std::string& name : names) {
        const std::string target = TargetName(name, CaseDirection::Lower);
        const auto atOld = after.find(name);
        const auto atTarget = after.find(target);
        const bool old = atOld != after.end() && atOld->second == contentHash(name);
        const bool converted = atTarget != after.end() && atTarget->second == contentHash(name);
        EXPECT_TRUE(old != converted) << name << " is under neither its old nor its target name";
        expectedNames.insert(old ? name : target);
    }
    for (const auto& [name, hash] : after) {
        EXPECT_EQ(expectedNames.count(name), 1u) << "unexpected file " << name;
    }
}

TEST(FaultInterrupted, TerminatedMidRunStopsBetweenTwoFilesAndLeavesNoTemporaryName) {
    constexpr int kFiles = 3000;
    TempFolder folder;
    TempFolder journals;
    std::multiset<std::uint64_t> before;
    const std::vector<std::string> names = makeFiles(folder, kFiles, before);
    std::random_device seed;
    std::mt19937 random(seed());
    const int stopAfter = std::uniform_int_distribution<int>(1, kFiles / 2)(random);

    const ChildRun child = startConversionChild(folder, journals);
    ASSERT_GT(child.pid, 0);
    const int seen = waitForProgress(child, stopAfter);
    ::kill(child.pid, SIGTERM);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.progress);

    ASSERT_TRUE(WIFEXITED(status)) << "the request to end was not caught";
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the run did not stop on the request";
    const std::map<std::string, std::uint64_t> after = recordFiles(folder);
    EXPECT_EQ(hashesOf(after), before) << "a file was lost or doubled";
    for (const auto& [name, hash] : after) {
        EXPECT_NE(name.front(), '~') << "left under a temporary name: " << name;
    }
    expectEveryFileUnderItsOldOrTargetName(folder, names);
    EXPECT_TRUE(journals.entries().empty()) << "the stopped run left its journal";
    std::cout << "[ stopped  ] after " << seen << " reported renames\n";
}

#if defined(__x86_64__)
// Follows the child's system calls (it asked to be traced and stopped itself) and kills it with
// SIGKILL the moment its `killAt`-th rename to a "~" name has returned: the file is then under its
// temporary name, exactly as a crash between the two renames leaves it. Returns an empty text when
// the kill landed there, otherwise what happened.
std::string killAfterTemporaryRename(pid_t child, int killAt) {
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        return "the child did not stop for tracing";
    }
    if (::ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) !=
        0) {
        return "ptrace refused: " + std::string(std::strerror(errno));
    }
    int temporaryRenames = 0;
    bool insideCall = false;
    int signalToPass = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, child, nullptr, signalToPass) != 0) {
            return "ptrace lost the child";
        }
        signalToPass = 0;
        if (::waitpid(child, &status, 0) != child) {
            return "waitpid failed";
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) {
            return "the run ended before " + std::to_string(killAt) + " temporary renames (" +
                   std::to_string(temporaryRenames) + ")";
        }
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            signalToPass = WSTOPSIG(status) == SIGSTOP ? 0 : WSTOPSIG(status);
            continue;
        }
        insideCall = !insideCall;
        if (insideCall) {
            continue;
        }
        user_regs_struct registers{};
        if (::ptrace(PTRACE_GETREGS, child, nullptr, &registers) != 0) {
            return "cannot read the child's registers";
        }
        const auto call = static_cast<long>(registers.orig_rax);
        if ((call != SYS_renameat2 && call != SYS_renameat) || registers.rax != 0) {
            continue;
        }
        // The new name is the fourth argument of both calls.
        errno = 0;
        const long word = ::ptrace(PTRACE_PEEKDATA, child, registers.r10, nullptr);
        if (errno != 0 || static_cast<char>(word & 0xff) != '~') {
            continue;
        }
        if (++temporaryRenames == killAt) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return {};
        }
    }
}
#endif

TEST(FaultInterrupted, KilledBetweenTheTwoRenamesThenAStartLeavesNoTemporaryName) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the kill is placed by following system calls, written for x86-64";
#else
    constexpr int kFiles = 200;
    TempFolder folder;
    TempFolder journals;
    std::multiset<std::uint64_t> before;
    const std::vector<std::string> names = makeFiles(folder, kFiles, before);
    std::random_device seed;
    std::mt19937 random(seed());
    const int killAt = std::uniform_int_distribution<int>(1, kFiles)(random);

    const ChildRun child = startConversionChild(folder, journals, /*traced=*/true);
    ASSERT_GT(child.pid, 0);
    const std::string outcome = killAfterTemporaryRename(child.pid, killAt);
    ::close(child.progress);
    if (outcome.rfind("ptrace refused", 0) == 0) {
        GTEST_SKIP() << outcome;
    }
    ASSERT_EQ(outcome, "");

    int underATemporaryName = 0;
    for (const std::string& name : folder.entries()) {
        underATemporaryName += name.front() == '~' ? 1 : 0;
    }
    ASSERT_EQ(underATemporaryName, 1) << "the kill did not land between the two renames";
    ASSERT_EQ(journals.entries().size(), 1u) << "the killed run left no journal";

    // The next start.
    const core::RepairReport report = core::repairInterruptedRuns(journals.path());

    ASSERT_EQ(report.files.size(), 1u);
    EXPECT_EQ(report.files[0].outcome, core::RepairOutcome::ToTarget);
    const std::map<std::string, std::uint64_t> after = recordFiles(folder);
    EXPECT_EQ(hashesOf(after), before) << "a file was lost or doubled";
    for (const auto& [name, hash] : after) {
        EXPECT_NE(name.front(), '~') << "left under a temporary name: " << name;
    }
    expectEveryFileUnderItsOldOrTargetName(folder, names);
    EXPECT_TRUE(journals.entries().empty()) << "the repaired run's journal is still there";
    EXPECT_NE(core::repairReportText(report).find("已完成转换"), std::string::npos);
    std::cout << "[ killed   ] after the temporary rename of file " << killAt << "\n";
#endif
}

// ---------------------------------------------------------------------------------------------
// Killed between the two renames of a file, then another program changes the folder before the
// next start. The start must touch only what it can prove is the run's own, give each file its
// own name back, and never follow a folder path that now leads elsewhere.

struct KilledRunRow {
    const char* what;
    // The run's folder before the run, every file selected; each file's content is its name.
    std::vector<std::string> files;
    // The child is killed after this many renames to a "~" name.
    int killAt;
    // What another program does after the kill: given the run's folder and another folder.
    std::function<void(const std::string& folder, const TempFolder& elsewhere)> meanwhile;
    // The run's folder after the next start, name -> content, and the other folder's.
    std::map<std::string, std::string> after;
    std::map<std::string, std::string> elsewhereAfter;
    std::vector<core::RepairOutcome> outcomes;
    bool folderChanged = false;
};

void PrintTo(const KilledRunRow& row, std::ostream* out) {
    *out << row.what;
}

std::map<std::string, std::string> contentsByName(const std::string& folderPath) {
    std::map<std::string, std::string> contents;
    std::error_code error;
    const platform::FolderRenamer folder(folderPath);
    for (const std::string& name : folder.listNames(error)) {
        std::string content;
        if (FILE* file = std::fopen((folderPath + "/" + name).c_str(), "rb")) {
            char buffer[256];
            std::size_t got = 0;
            while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
                content.append(buffer, got);
            }
            std::fclose(file);
        }
        contents[name] = content;
    }
    return contents;
}

// The folder stands where the run's folder was; it is moved back before the fixtures clean up.
std::string movedAside(const std::string& folder) {
    return folder + ".moved";
}

const std::vector<KilledRunRow> kKilledRuns = {
    {"a file of the user's own under a finished file's temporary name",
     {"Apple.TXT", "Banana.TXT"},
     2,
     [](const std::string& folder, const TempFolder&) {
         FILE* file = std::fopen((folder + "/~apple.txt").c_str(), "wbx");
         ASSERT_NE(file, nullptr);
         std::fputs("mine", file);
         std::fclose(file);
     },
     {{"apple.txt", "Apple.TXT"}, {"banana.txt", "Banana.TXT"}, {"~apple.txt", "mine"}},
     {},
     {core::RepairOutcome::Unproven, core::RepairOutcome::ToTarget}},
    {"two files share one temporary name",
     {"A.txt", "a.TXT"},
     2,
     nullptr,
     {{"a.txt", "A.txt"}, {"a.TXT", "a.TXT"}},
     {},
     {core::RepairOutcome::BackToName}},
    {"the folder replaced by a link to another folder",
     {"One.TXT", "Two.TXT"},
     2,
     [](const std::string& folder, const TempFolder& elsewhere) {
         elsewhere.writeFile("~two.txt", "mine");
         ASSERT_EQ(::rename(folder.c_str(), movedAside(folder).c_str()), 0);
         ASSERT_EQ(::symlink(elsewhere.path().c_str(), folder.c_str()), 0);
     },
     {{"~two.txt", "mine"}},
     {{"~two.txt", "mine"}},
     {},
     true},
};

class KilledRun : public testing::TestWithParam<KilledRunRow> {};

TEST_P(KilledRun, TheNextStartTouchesOnlyTheRunsOwnFiles) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the kill is placed by following system calls, written for x86-64";
#else
    const KilledRunRow& row = GetParam();
    TempFolder parent;
    TempFolder elsewhere;
    TempFolder journals;
    auto folder = std::make_unique<TempFolder>(parent.path());
    const std::string path = folder->path();
    for (const std::string& name : row.files) {
        folder->writeFile(name);
    }

    const ChildRun child = startConversionChild(*folder, journals, /*traced=*/true);
    ASSERT_GT(child.pid, 0);
    const std::string outcome = killAfterTemporaryRename(child.pid, row.killAt);
    ::close(child.progress);
    if (outcome.rfind("ptrace refused", 0) == 0) {
        GTEST_SKIP() << outcome;
    }
    ASSERT_EQ(outcome, "");
    ASSERT_EQ(journals.entries().size(), 1u) << "the killed run left no journal";
    const std::map<std::string, std::string> ownBefore = contentsByName(path);
    if (row.meanwhile) {
        row.meanwhile(path, elsewhere);
    }

    // The next start.
    const core::RepairReport report = core::repairInterruptedRuns(journals.path());

    std::vector<core::RepairOutcome> outcomes;
    for (const core::RepairedFile& file : report.files) {
        outcomes.push_back(file.outcome);
    }
    EXPECT_EQ(contentsByName(path), row.after);
    EXPECT_EQ(contentsByName(elsewhere.path()), row.elsewhereAfter);
    EXPECT_EQ(outcomes, row.outcomes);
    EXPECT_EQ(report.changedFolders.size(), row.folderChanged ? 1u : 0u);
    EXPECT_FALSE(report.nothingToTell());
    if (row.folderChanged) {
        // The run's own folder, wherever it went, is as the kill left it.
        EXPECT_EQ(contentsByName(movedAside(path)), ownBefore);
        ASSERT_EQ(::unlink(path.c_str()), 0);
        ASSERT_EQ(::rename(movedAside(path).c_str(), path.c_str()), 0);
        const std::string text = core::repairReportText(report);
        EXPECT_NE(text.find("已不是上次中断的转换所在的文件夹"), std::string::npos) << text;
    }
    folder.reset();
#endif
}

INSTANTIATE_TEST_SUITE_P(Cases, KilledRun, testing::ValuesIn(kKilledRuns),
                         [](const testing::TestParamInfo<KilledRunRow>& row) {
                             return testsupport::alphanumericName(row.param.what);
                         });

}  // namespace
