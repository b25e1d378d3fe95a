// The main window's procedures against the fake view, over real temporary folders: the load and
// the start, the click handlers, the changes of drive and folder with error 68, the close request
// and the end of the program. Both front ends run exactly these procedures.
#include "core/main_window_presenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/folder_navigation.h"
#include "core/run_report.h"
#include "platform/paths.h"
#include "platform/volumes.h"
#include "support/fake_main_window_view.h"
#include "support/fake_volume_source.h"
#include "support/param_name.h"
#include "support/temp_folder.h"

namespace {

using core::MessageKind;
using forms::MainControl;
using testsupport::FakeMainWindowView;
using testsupport::FakeVolumeSource;
using testsupport::TempFolder;

// Makes a folder the process's current folder for the life of the object.
class InFolder {
public:
    explicit InFolder(const std::string& folder) : before_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(before_); }

private:
    std::filesystem::path before_;
};

// Two drives, each a real temporary folder with files, and a main window started on the first.
class PresenterTest : public testing::Test {
protected:
    PresenterTest() {
        first.writeFile("One.TXT");
        first.writeFile("Two.TXT");
        first.makeFolder("sub");
        second.writeFile("Other.txt");
        source->add(first.path()).add(second.path());
        volumes = std::make_shared<platform::Volumes>(source);
        view.volumes = volumes;
    }

    core::MainWindowPresenter& start() {
        InFolder in(first.path());
        presenter = std::make_unique<core::MainWindowPresenter>(view, volumes, journals.path());
        presenter->load();
        return *presenter;
    }

    // The drive cases stand two temporary folders in for two drives. On Windows a drive is its
    // letter, and two folders of one letter are one drive: the window tests of the Windows
    // program cover those cases on real drive letters.
    static bool foldersCanBeDrives() {
        return platform::rootOf(platform::normalizePath(TempFolder().path())).size() == 1;
    }

    // A start with something to repair (a damaged journal) and one file more than File1 holds.
    void loadWithADamagedJournalAndAFileBeyondTheList() {
        journals.writeFile("run-1.journal", "not a journal");
        first.writeFile("Three.TXT");
        presenter = std::make_unique<core::MainWindowPresenter>(view, volumes, journals.path());
        presenter->state().FileListLimit = 2;
        InFolder in(first.path());
        presenter->load();
    }

    std::string driveTextOf(const TempFolder& drive) const {
        return platform::Volumes::driveText(
            volumes->drives()[*volumes->driveIndexForPath(drive.path())]);
    }

    TempFolder first;
    TempFolder second;
    TempFolder journals;
    std::shared_ptr<FakeVolumeSource> source = std::make_shared<FakeVolumeSource>();
    std::shared_ptr<platform::Volumes> volumes;
    FakeMainWindowView view;
    std::unique_ptr<core::MainWindowPresenter> presenter;
};

// The cases that stand two temporary folders in for two drives.
class PresenterDriveTest : public PresenterTest {
protected:
    void SetUp() override {
        if (!foldersCanBeDrives()) {
            GTEST_SKIP() << "a drive is a letter here; two folders of one letter are one drive";
        }
    }
};

// The load: the lists on the current folder, the version label, the empty meter at "0%", both
// conversion buttons off; the count and the box as designed, nothing selected, no handler run.
TEST_F(PresenterTest, LoadShowsTheCurrentFolderAndAnEmptyMeter) {
    start();
    EXPECT_EQ(view.folder, platform::normalizePath(first.path()));
    EXPECT_EQ(view.drive, driveTextOf(first));
    EXPECT_EQ(view.names(), (std::vector<std::string>{"One.TXT", "Two.TXT"}));
    EXPECT_TRUE(view.selectedNames().empty());
    ASSERT_FALSE(view.folderRows.empty());
    EXPECT_EQ(view.folderRows.back().name, "sub");
    EXPECT_FALSE(view.folderRows.back().open);
    EXPECT_EQ(view.versionCaption, "版本：1.00");
    EXPECT_EQ(view.progressCaption, "0%");
    EXPECT_EQ(view.progressWidth, 0.0f);
    EXPECT_FALSE(view.enabled(MainControl::Command1_0));
    EXPECT_FALSE(view.enabled(MainControl::Command1_1));
    for (const MainControl on : {MainControl::Command1_2, MainControl::Command2,
                                 MainControl::Command3, MainControl::Drive1, MainControl::Check1}) {
        EXPECT_TRUE(view.enabled(on)) << testsupport::controlName(on);
    }
    EXPECT_EQ(view.countCaption, "0");
    EXPECT_EQ(view.checkValue, core::kUnticked);
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(source->probes, 0) << "the start touches no drive";
}

// ---------------------------------------------------------------------------------------------
// The change of drive, error 68 and its recovery.

struct DriveChangeRow {
    const char* what;
    int probeCode;             // the chosen drive's answer
    bool unknownText = false;  // the drive text names no drive at all
    bool folderMoves;          // Dir1 and File1 go to the chosen drive
    bool message;              // the stop box "驱动器(...)无法访问。"
    bool driveGoesBack;        // Drive1 shows the folder's drive again
};

void PrintTo(const DriveChangeRow& row, std::ostream* out) {
    *out << row.what;
}

class DriveChange : public PresenterDriveTest,
                    public testing::WithParamInterface<DriveChangeRow> {};

TEST_P(DriveChange, MovesOrReportsAndGoesBack) {
    const DriveChangeRow& row = GetParam();
    source->entries[1].probeCode = row.probeCode;
    start();
    view.clearLog();

    const std::string chosen =
        row.unknownText ? std::string("/no/such/drive") : driveTextOf(second);
    view.drive = chosen;
    presenter->Drive1Change();

    const std::string expectedFolder =
        platform::normalizePath(row.folderMoves ? second.path() : first.path());
    EXPECT_EQ(view.folder, expectedFolder);
    const std::vector<std::string> expectedNames =
        row.folderMoves ? std::vector<std::string>{"Other.txt"}
                        : std::vector<std::string>{"One.TXT", "Two.TXT"};
    EXPECT_EQ(view.names(), expectedNames);
    if (row.message) {
        ASSERT_EQ(view.messages.size(), 1u);
        EXPECT_EQ(view.messages[0].kind, MessageKind::Stop);
        EXPECT_EQ(view.messages[0].text, core::driveUnavailableText(chosen));
    } else {
        EXPECT_TRUE(view.messages.empty());
    }
    EXPECT_EQ(view.drive, row.driveGoesBack ? driveTextOf(first) : chosen);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DriveChange,
    testing::Values(DriveChangeRow{"a drive that answers", 0, false, true, false, false},
                    DriveChangeRow{"an unavailable drive", platform::kErrorDriveUnavailable, false,
                                   false, true, true},
                    DriveChangeRow{"a drive text that names no drive",
                                   platform::kErrorDriveUnavailable, true, false, true, true},
                    DriveChangeRow{"another failure is silent", platform::kErrorPathAccess, false,
                                   false, false, false}),
    [](const testing::TestParamInfo<DriveChangeRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

// The window closed while the box of an unavailable drive is up: the drive list is left as it is
// (the window is gone), and nothing more is shown.
TEST_F(PresenterDriveTest, ACloseDuringTheUnavailableDriveBoxPutsNothingBack) {
    source->entries[1].probeCode = platform::kErrorDriveUnavailable;
    start();
    view.onMessage = [this](const FakeMainWindowView::Message&) {
        EXPECT_TRUE(presenter->closeRequested());
    };
    view.drive = driveTextOf(second);
    presenter->Drive1Change();
    EXPECT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.drive, driveTextOf(second));
    EXPECT_EQ(source->probes, 1) << "the folder's drive was probed again";
}

// A drive that gives no answer within the probe limit counts as unavailable, and the wait lets
// the window paint.
TEST_F(PresenterDriveTest, ADriveWithoutAnswerIsUnavailable) {
    source->entries[1].hangs = true;
    volumes->setProbeLimit(std::chrono::milliseconds(50));
    start();
    view.drive = driveTextOf(second);
    presenter->Drive1Change();
    source->release();
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, MessageKind::Stop);
    EXPECT_EQ(view.folder, platform::normalizePath(first.path()));
    EXPECT_FALSE(view.logLines("waited for a drive").empty());
}

// The message names the drive as the user reads it.
TEST(DriveUnavailableText, NamesTheDrive) {
    EXPECT_EQ(core::driveUnavailableText(platform::rootOf(
                  platform::normalizePath(std::filesystem::current_path().string()))),
              "驱动器(" +
                  platform::driveTextForMessage(platform::rootOf(
                      platform::normalizePath(std::filesystem::current_path().string()))) +
                  ")无法访问。");
}

// ---------------------------------------------------------------------------------------------
// The folder a drive opens on.

struct RememberedRow {
    const char* what;
    std::vector<std::string> folders;  // made on the second drive
    std::string remembered;            // below the second drive; removed when `removed` is set
    std::string removed;               // this folder (and all below it) is removed afterwards
    std::string opensOn;               // relative to the second drive; "" for its mount point
};

void PrintTo(const RememberedRow& row, std::ostream* out) {
    *out << row.what;
}

class RememberedFolder : public PresenterDriveTest,
                         public testing::WithParamInterface<RememberedRow> {};

TEST_P(RememberedFolder, TheDriveOpensOnTheNearestFolderThatIsThere) {
    const RememberedRow& row = GetParam();
    for (const std::string& folder : row.folders) {
        second.makeFolder(folder);
    }
    start();
    ASSERT_EQ(presenter->openFolder(second.pathOf(row.remembered)), 0);
    ASSERT_EQ(presenter->openFolder(first.path()), 0);
    if (!row.removed.empty()) {
        std::filesystem::remove_all(second.pathOf(row.removed));
    }
    view.drive = driveTextOf(second);
    view.clearLog();
    presenter->Drive1Change();
    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(view.folder, platform::normalizePath(
                               row.opensOn.empty() ? second.path() : second.pathOf(row.opensOn)));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RememberedFolder,
    testing::Values(RememberedRow{"still there", {"a", "a/b"}, "a/b", "", "a/b"},
                    RememberedRow{"gone, its parent is there", {"a", "a/b"}, "a/b", "a/b", "a"},
                    RememberedRow{
                        "gone with its parents, up to the drive", {"a", "a/b"}, "a/b", "a", ""}),
    [](const testing::TestParamInfo<RememberedRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

// A drive whose mount point itself is gone: the walk never leaves the drive, and the failure is
// the folder's (not found), so no message.
TEST(FolderToOpenOnDrive, NeverLeavesTheDrive) {
    const std::string drive = platform::normalizePath("/media/usb");
    std::vector<std::string> asked;
    const std::string folder = core::folderToOpenOnDrive(platform::normalizePath("/media/usb/a/b"),
                                                         drive, [&](const std::string& path) {
                                                             asked.push_back(path);
                                                             return false;
                                                         });
    EXPECT_EQ(folder, drive);
    EXPECT_EQ(asked, (std::vector<std::string>{platform::normalizePath("/media/usb/a/b"),
                                               platform::normalizePath("/media/usb/a")}));
}

// ---------------------------------------------------------------------------------------------
// The change of folder.

TEST_F(PresenterTest, OpeningASubfolderListsItAndAppliesTheTickedBox) {
    first.writeFile("sub/A.txt");
    first.writeFile("sub/B.txt");
    start();
    view.checkValue = core::kTicked;
    std::size_t subRow = 0;
    for (std::size_t row = 0; row < view.folderRows.size(); ++row) {
        if (view.folderRows[row].name == "sub") {
            subRow = row;
        }
    }
    presenter->Dir1Open(subRow);
    EXPECT_EQ(view.folder, platform::normalizePath(first.pathOf("sub")));
    EXPECT_EQ(view.selectedNames(), (std::vector<std::string>{"A.txt", "B.txt"}));
    EXPECT_EQ(view.countCaption, "2");
    EXPECT_TRUE(view.enabled(MainControl::Command1_0));
    // The path from the root down, open, the folder itself current.
    EXPECT_EQ(view.folderRows[view.currentFolderRow].path, view.folder);
    EXPECT_TRUE(view.folderRows[view.currentFolderRow].open);
    EXPECT_EQ(view.folderRows.front().path, platform::rootOf(view.folder));
}

TEST_F(PresenterTest, AFolderThatCannotBeOpenedKeepsTheLists) {
    start();
    EXPECT_EQ(presenter->openFolder(first.pathOf("nothing-here")), platform::kErrorPathNotFound);
    EXPECT_EQ(view.folder, platform::normalizePath(first.path()));
    EXPECT_EQ(view.names().size(), 2u);
}

// More files than the list holds: the notice after the list, before the box's handler.
TEST_F(PresenterTest, AFolderBeyondTheListIsToldOfOnce) {
    second.writeFile("More.txt");
    second.writeFile("Most.txt");
    start();
    presenter->state().FileListLimit = 2;
    view.clearLog();
    ASSERT_EQ(presenter->openFolder(second.path()), 0);
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, MessageKind::Information);
    EXPECT_EQ(view.messages[0].text, core::unlistedFilesNotice(1));
    EXPECT_EQ(view.names().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// The start: the repair of interrupted runs, then the notice of files the list cannot show.

TEST_F(PresenterTest, TheStartTellsOfTheRepairBeforeTheUnlistedFiles) {
    loadWithADamagedJournalAndAFileBeyondTheList();
    EXPECT_TRUE(view.messages.empty()) << "nothing is shown before the window";
    presenter->finishStartUp();
    ASSERT_EQ(view.messages.size(), 2u);
    EXPECT_NE(view.messages[0].text.find("记录已损坏"), std::string::npos) << view.messages[0].text;
    EXPECT_EQ(view.messages[1].text, core::unlistedFilesNotice(1));
}

// What comes while the repair's box is on screen: an end of the program skips the notice of
// files beyond the list; the query of the session's end, which may yet be cancelled, does not.
struct DuringStartRow {
    const char* what;
    enum { RequestEnd, Close, SessionQuery } how;
    std::size_t messages;
    bool endRequested;
    bool ended;  // the presenter ended the process itself
};

void PrintTo(const DuringStartRow& row, std::ostream* out) {
    *out << row.what;
}

class DuringTheRepairBox : public PresenterTest,
                           public testing::WithParamInterface<DuringStartRow> {};

TEST_P(DuringTheRepairBox, AnEndSkipsTheNoticeLeft) {
    const DuringStartRow& row = GetParam();
    loadWithADamagedJournalAndAFileBeyondTheList();
    bool answer = false;
    view.onMessage = [&](const FakeMainWindowView::Message&) {
        if (view.messages.size() != 1) {
            return;
        }
        switch (row.how) {
            case DuringStartRow::RequestEnd:
                presenter->requestEnd();
                answer = true;
                break;
            case DuringStartRow::Close:
                answer = presenter->closeRequested();
                break;
            case DuringStartRow::SessionQuery:
                answer = presenter->sessionEnding();
                break;
        }
    };
    presenter->finishStartUp();
    EXPECT_TRUE(answer);
    EXPECT_EQ(view.messages.size(), row.messages);
    EXPECT_EQ(presenter->endRequested(), row.endRequested);
    EXPECT_EQ(view.ended, row.ended);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DuringTheRepairBox,
    testing::Values(
        DuringStartRow{"a termination request", DuringStartRow::RequestEnd, 1, true, true},
        DuringStartRow{"a close", DuringStartRow::Close, 1, true, false},
        DuringStartRow{"the session's end queried", DuringStartRow::SessionQuery, 2, false, false}),
    [](const testing::TestParamInfo<DuringStartRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

// ---------------------------------------------------------------------------------------------
// Command1: the runs and their report, the exit.

struct RunReportRow {
    const char* what;
    bool blockTarget;  // a folder of the temporary name stops the first rename
    std::size_t limit;
    bool message;
    MessageKind kind;
};

void PrintTo(const RunReportRow& row, std::ostream* out) {
    *out << row.what;
}

class RunReportKind : public PresenterTest, public testing::WithParamInterface<RunReportRow> {};

TEST_P(RunReportKind, TheReportIsShownWithTheIconItsNewsDeserves) {
    const RunReportRow& row = GetParam();
    if (row.blockTarget) {
        first.makeFolder("~one.txt");
    }
    start();
    presenter->state().FileListLimit = row.limit;
    ASSERT_EQ(presenter->openFolder(second.path()), 0);
    ASSERT_EQ(presenter->openFolder(first.path()), 0);
    view.clearLog();
    view.selectAll();
    presenter->Command1Click(0);
    if (!row.message) {
        EXPECT_TRUE(view.messages.empty());
        return;
    }
    ASSERT_EQ(view.messages.size(), 1u);
    EXPECT_EQ(view.messages[0].kind, row.kind);
    EXPECT_FALSE(view.messages[0].text.empty());
}

INSTANTIATE_TEST_SUITE_P(Rows, RunReportKind,
                         testing::Values(RunReportRow{"every file converted", false, 32767, false,
                                                      MessageKind::Information},
                                         RunReportRow{"a file that failed", true, 32767, true,
                                                      MessageKind::Warning},
                                         RunReportRow{"only files the list could not show", false,
                                                      1, true, MessageKind::Information}),
                         [](const testing::TestParamInfo<RunReportRow>& row) {
                             return testsupport::alphanumericName(row.param.what);
                         });

TEST_F(PresenterTest, TheExitButtonClosesThenEndsTheProcess) {
    start();
    view.clearLog();
    presenter->Command1Click(2);
    EXPECT_EQ(view.log, (std::vector<std::string>{"close", "end process"}));
}

// ---------------------------------------------------------------------------------------------
// The close request, the end asked from outside and the session's end, in and out of a run.

struct EndRow {
    const char* what;
    bool duringRun;
    enum { Close, RequestEnd, SessionEnd } how;
    bool passesAtOnce;  // closes (or lets the session end) when asked
    bool ending;        // the presenter holds the program as ending
};

void PrintTo(const EndRow& row, std::ostream* out) {
    *out << row.what;
}

class EndOfProgram : public PresenterTest, public testing::WithParamInterface<EndRow> {};

TEST_P(EndOfProgram, RefusedDuringARunWhichThenStopsAfterTheFileInHand) {
    const EndRow& row = GetParam();
    start();
    view.selectAll();
    bool answer = false;
    bool asked = false;
    const auto ask = [&] {
        asked = true;
        switch (row.how) {
            case EndRow::Close:
                answer = presenter->closeRequested();
                break;
            case EndRow::RequestEnd:
                presenter->requestEnd();
                answer = view.closed;
                break;
            case EndRow::SessionEnd:
                answer = presenter->sessionEnding();
                break;
        }
    };
    if (row.duringRun) {
        view.onYield = [&](int) {
            if (!asked && presenter->state().DoneFiles == 1) {
                ask();
            }
        };
        presenter->Command1Click(1);
    } else {
        ask();
    }
    EXPECT_EQ(answer, row.passesAtOnce);
    EXPECT_EQ(presenter->endRequested(), row.ending);
    if (!row.duringRun) {
        return;
    }
    if (row.how == EndRow::Close) {
        // Refused without a word; the run goes on to the end and the window stays.
        EXPECT_TRUE(view.messages.empty());
        EXPECT_FALSE(view.closed);
        EXPECT_EQ(first.entries(), (std::vector<std::string>{"ONE.TXT", "TWO.TXT", "sub"}));
        EXPECT_TRUE(presenter->closeRequested()) << "passes after the run";
    } else {
        // The run stops after the file in hand, ends as usual, and the program ends.
        EXPECT_EQ(first.entries(), (std::vector<std::string>{"ONE.TXT", "Two.TXT", "sub"}));
        EXPECT_TRUE(view.enabled(MainControl::Drive1));
        EXPECT_TRUE(view.closed);
        EXPECT_TRUE(view.ended);
        EXPECT_TRUE(view.messages.empty()) << "no box on the way out";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, EndOfProgram,
    testing::Values(
        EndRow{"close outside a run", false, EndRow::Close, true, true},
        EndRow{"close during a run", true, EndRow::Close, false, false},
        EndRow{"a termination request outside a run", false, EndRow::RequestEnd, true, true},
        EndRow{"a termination request during a run", true, EndRow::RequestEnd, false, true},
        EndRow{"the session ends outside a run", false, EndRow::SessionEnd, true, false},
        EndRow{"the session ends during a run", true, EndRow::SessionEnd, false, true}),
    [](const testing::TestParamInfo<EndRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

// A run of many files, every third one left out: the renames go to the file-system thread in
// batches, and every selected file, and only those, ends under its target name with its content.
TEST_F(PresenterTest, ALongRunConvertsExactlyTheSelectedFilesInBatches) {
    const auto lowered = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    std::vector<std::string> names;
    for (int number = 0; number < 1500; ++number) {
        char name[16];
        std::snprintf(name, sizeof name, "F%04d.TXT", number);
        names.emplace_back(name);
        first.writeFile(name, name);
    }
    start();
    std::vector<std::string> expected = {"One.TXT", "Two.TXT", "sub"};
    int selected = 0;
    for (std::int16_t index = 0; index < view.fileCount(); ++index) {
        const std::string name = view.fileName(index);
        if (!name.starts_with("F")) {
            continue;
        }
        const bool select = index % 3 != 0;
        view.setFileSelected(index, select);
        selected += select ? 1 : 0;
        expected.push_back(select ? lowered(name) : name);
    }
    presenter->Command1Click(0);

    EXPECT_TRUE(view.messages.empty());
    EXPECT_EQ(presenter->state().DoneFiles, selected);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(first.entries(), expected);
    for (const std::string& name : names) {
        EXPECT_EQ(first.readFile(first.exists(name) ? name : lowered(name)), name);
    }
    EXPECT_TRUE(journals.entries().empty());
}

// ---------------------------------------------------------------------------------------------
// The other buttons and the banner.

TEST_F(PresenterTest, MapNetworkDriveReadsTheDrivesAgainWhateverTheDialogDid) {
    start();
    const int rereadsBefore = source->rereads;
    view.clearLog();
    presenter->Command2Click();
    EXPECT_EQ(view.log, (std::vector<std::string>{"network drive dialog", "Drive1 reread"}));
    EXPECT_EQ(source->rereads, rereadsBefore + 1);
}

TEST_F(PresenterDriveTest, ADriveGoneAfterTheDialogMovesTheFolderList) {
    start();
    ASSERT_EQ(presenter->openFolder(second.path()), 0);
    view.driveGoneOnReread = true;  // Drive1 falls back on its first drive
    presenter->Command2Click();
    EXPECT_EQ(view.folder, platform::normalizePath(first.path()));
}

struct PressRow {
    core::MouseButton button;
    bool opens;
};

class BannerPress : public PresenterTest, public testing::WithParamInterface<PressRow> {};

TEST_P(BannerPress, OnlyTheLeftButtonOpensTheWebsite) {
    start();
    view.clearLog();
    presenter->SoftLinkPress(GetParam().button);
    presenter->SoftLinkPress(GetParam().button);
    EXPECT_EQ(view.logLines("website").size(), GetParam().opens ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Rows, BannerPress,
                         testing::Values(PressRow{core::MouseButton::Left, true},
                                         PressRow{core::MouseButton::Right, false},
                                         PressRow{core::MouseButton::Middle, false}));

TEST_F(PresenterTest, TheBannerOpensTheWebsiteDuringARun) {
    start();
    view.selectAll();
    view.onYield = [this](int) {
        if (presenter->state().DoneFiles == 1 && view.logLines("website").empty()) {
            presenter->SoftLinkPress(core::MouseButton::Left);
        }
    };
    presenter->Command1Click(0);
    EXPECT_EQ(view.logLines("website").size(), 1u);
    EXPECT_EQ(first.entries(), (std::vector<std::string>{"one.txt", "sub", "two.txt"}));
}

}  // namespace
