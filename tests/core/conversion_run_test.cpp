#include "core/conversion_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/run_report.h"
#include "platform/file_renamer.h"
#include "support/conversion_on_disk.h"
#include "support/fake_main_window_view.h"
#include "support/fat_mount.h"
#include "support/param_name.h"
#include "support/system_facts.h"
#include "support/temp_folder.h"

namespace {

using core::CaseDirection;
using Control = forms::MainControl;
using core::FailedStep;
using testsupport::FakeMainWindowView;
using testsupport::FileSystemFact;
using testsupport::sorted;
using testsupport::TempFolder;

// Lines of the log between the first line equal to `from` and the first equal to `to` after it.
std::vector<std::string> logBetween(const std::vector<std::string>& log, const std::string& from,
                                    const std::string& to) {
    auto start = std::find(log.begin(), log.end(), from);
    auto end = std::find(start, log.end(), to);
    return start == log.end() ? std::vector<std::string>{}
                              : std::vector<std::string>(start + 1, end);
}

class ConversionRunTest : public testing::Test {
protected:
    core::MainWindowState state;
    FakeMainWindowView view;
    TempFolder folder;
};

TEST_F(ConversionRunTest, DisablesAndEnablesTheControlsInOrder) {
    folder.writeFile("A.txt");
    view.showFolder(folder.path());
    view.selectAll();
    core::ConversionRun(view, state, CaseDirection::Lower);

    const std::vector<std::string> disables = {
        "disable Drive1",      "disable Dir1",        "disable File1",
        "disable Command1(0)", "disable Command1(1)", "disable Command1(2)",
        "disable Command2",    "disable Command3",    "disable Check1"};
    std::vector<std::string> firstNine(view.log.begin(), view.log.begin() + 9);
    EXPECT_EQ(firstNine, disables);

    // After the run: seven controls, then the recount decides the conversion buttons from the
    // re-read list, which has nothing selected.
    const std::vector<std::string> enables = {
        "enable Drive1",   "enable Dir1",     "enable File1", "enable Command1(2)",
        "enable Command2", "enable Command3", "enable Check1"};
    EXPECT_EQ(view.logLines("enable"), enables);
    const std::vector<std::string> afterEnables = logBetween(view.log, "enable Check1", "");
    const std::vector<std::string> buttonLines = {"disable Command1(1)", "disable Command1(0)"};
    std::vector<std::string> buttons;
    std::copy_if(afterEnables.begin(), afterEnables.end(), std::back_inserter(buttons),
                 [](const std::string& line) { return line.rfind("disable", 0) == 0; });
    EXPECT_EQ(buttons, buttonLines);
}

TEST_F(ConversionRunTest, SeenFromInsideAYieldEveryControlIsDisabled) {
    for (const char* name : {"a", "b", "c"}) {
        folder.writeFile(name);
    }
    view.showFolder(folder.path());
    view.selectAll();
    int checkedYields = 0;
    view.onYield = [&](int) {
        if (view.enabled(Control::Drive1)) {
            return;  // the final recount runs with the controls enabled again
        }
        ++checkedYields;
        for (const Control control : {Control::Drive1, Control::Dir1, Control::File1,
                                      Control::Command1_0, Control::Command1_1, Control::Command1_2,
                                      Control::Command2, Control::Command3, Control::Check1}) {
            EXPECT_FALSE(view.enabled(control)) << testsupport::controlName(control);
        }
    };
    core::ConversionRun(view, state, CaseDirection::Upper);
    EXPECT_EQ(checkedYields, 9);  // snapshot, renames and emptying: three per entry
    EXPECT_TRUE(view.enabled(Control::Drive1));
}

TEST_F(ConversionRunTest, YieldsOncePerEntryInEveryLoopAndAdvancesTheMeter) {
    for (const char* name : {"A1", "b2", "C3", "d4", "E5"}) {
        folder.writeFile(name);
    }
    view.showFolder(folder.path());
    view.select({0, 2, 4});
    core::ConversionRun(view, state, CaseDirection::Lower);

    const auto& log = view.log;
    // Meter reset, then the snapshot: one yield per entry, selected or not.
    const std::vector<std::string> snapshot = logBetween(log, "Lbl_ProcNum=0%", "repaint Label1");
    EXPECT_EQ(std::count(snapshot.begin(), snapshot.end(), "yield"), 5);
    EXPECT_EQ(snapshot.size(), 5u);

    // Renames: one yield per entry and the meter after each selected one.
    const std::vector<std::string> renames = logBetween(log, "repaint Label1", "File1 shows");
    EXPECT_EQ(std::count(renames.begin(), renames.end(), "yield"), 5);
    std::vector<std::string> captions;
    for (const std::string& line : renames) {
        if (line.rfind("Lbl_ProcNum=", 0) == 0) {
            captions.push_back(line);
        }
    }
    EXPECT_EQ(captions,
              (std::vector<std::string>{"Lbl_ProcNum=33%", "Lbl_ProcNum=66%", "Lbl_ProcNum=100%"}));

    // Emptying the snapshot: one yield per element, then the enables.
    const std::vector<std::string> emptying = logBetween(log, "File1 shows", "enable Drive1");
    EXPECT_EQ(emptying, std::vector<std::string>(5, "yield"));

    EXPECT_EQ(state.TotalFiles, 3);
    EXPECT_EQ(state.DoneFiles, 3);
    EXPECT_TRUE(state.SelectionFlags.empty());
    EXPECT_FLOAT_EQ(view.progressWidth, 2925.0f);
    EXPECT_EQ(view.progressCaption, "100%");
    // Entries 0, 2 and 4 (A1, C3, E5) were selected; b2 and d4 are already lower case.
    EXPECT_EQ(folder.entries(), sorted({"a1", "b2", "c3", "d4", "e5"}));
}

TEST_F(ConversionRunTest, NoSelectionRenamesNothingAndDisablesTheButtons) {
    folder.writeFile("Keep.TXT");
    view.showFolder(folder.path());
    const core::RunReport report = core::ConversionRun(view, state, CaseDirection::Lower);
    EXPECT_TRUE(report.succeeded());
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"Keep.TXT"});
    EXPECT_EQ(view.progressCaption, "0%");
    EXPECT_FLOAT_EQ(view.progressWidth, 0.0f);
    EXPECT_EQ(state.TotalFiles, 0);
    EXPECT_FALSE(view.enabled(Control::Command1_0));
    EXPECT_FALSE(view.enabled(Control::Command1_1));
    EXPECT_TRUE(view.enabled(Control::Command1_2));
}

TEST_F(ConversionRunTest, MaximumListSizeKeepsSixteenBitCounters) {
    std::vector<std::string> names;
    for (int index = 0; index < 32767; ++index) {
        names.push_back("Missing" + std::to_string(index));
    }
    view.folder = folder.path();  // an empty folder: every rename fails, the meter still advances
    view.setEntries(names);
    view.selectAll();
    const core::RunReport report = core::ConversionRun(view, state, CaseDirection::Lower);
    EXPECT_EQ(state.TotalFiles, 32767);
    EXPECT_EQ(state.DoneFiles, 32767);
    EXPECT_EQ(view.progressCaption, "100%");
    EXPECT_EQ(report.failures.size(), 32767u);
}

// Real folders: which files exist before, which entries are selected, and what must be on disk
// afterwards, with the report's failed steps in list order.
using DiskRow = testsupport::ConversionRow;

class ConversionOnDisk : public testing::TestWithParam<DiskRow> {};

TEST_P(ConversionOnDisk, RenamesWithoutLosingAnything) {
    const DiskRow& row = GetParam();
    if (const std::string why = row.needs ? testsupport::missingFact(*row.needs) : "";
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    const testsupport::ConversionOnDiskResult result =
        testsupport::runConversionOnDisk(row.files, row.selected, row.direction);

    EXPECT_EQ(result.entries, sorted(row.after));
    for (const core::RenameFailure& failure : result.report.failures) {
        EXPECT_TRUE(failure.step == FailedStep::MissingAfterRename || failure.reason)
            << failure.name;
    }
    EXPECT_EQ(result.steps, row.failures);
    // Nothing lost or overwritten: the contents are still exactly the original names.
    EXPECT_EQ(result.contents, sorted(row.files));
    EXPECT_EQ(result.doneFiles, static_cast<std::int16_t>(row.selected.size()));
}

const std::string kLongName = std::string(251, 'N') + ".TXT";       // 255 bytes
const std::string kLongLowerName = std::string(251, 'n') + ".txt";  // 255 bytes

INSTANTIATE_TEST_SUITE_P(
    Folders, ConversionOnDisk,
    testing::Values(
        DiskRow{"lower", {"ReadMe.TXT"}, {"ReadMe.TXT"}, CaseDirection::Lower, {"readme.txt"}, {}},
        DiskRow{"upper", {"ReadMe.TXT"}, {"ReadMe.TXT"}, CaseDirection::Upper, {"README.TXT"}, {}},
        DiskRow{"already in target case",
                {"readme.txt", "Other"},
                {"readme.txt"},
                CaseDirection::Lower,
                {"readme.txt", "Other"},
                {}},
        DiskRow{"name beginning with a tilde",
                {"~Tmp.TXT"},
                {"~Tmp.TXT"},
                CaseDirection::Lower,
                {"~tmp.txt"},
                {}},
        DiskRow{"unselected tilde name must not move",
                {"ReadMe.TXT", "~readme.txt"},
                {"ReadMe.TXT"},
                CaseDirection::Lower,
                {"ReadMe.TXT", "~readme.txt"},
                {FailedStep::FirstRename}},
        DiskRow{"target already exists: the file keeps its own name",
                {"ReadMe.TXT", "readme.txt"},
                {"ReadMe.TXT"},
                CaseDirection::Lower,
                {"ReadMe.TXT", "readme.txt"},
                {FailedStep::SecondRename},
                FileSystemFact::NamesDifferOnlyInCase},
        DiskRow{"two selected files that differ only in case",
                {"Readme.txt", "README.TXT"},
                {"Readme.txt", "README.TXT"},
                CaseDirection::Upper,
                {"Readme.txt", "README.TXT"},
                {FailedStep::SecondRename},
                FileSystemFact::NamesDifferOnlyInCase},
        DiskRow{"bytes that are not UTF-8",
                {"A\xff"
                 "B.TXT"},
                {"A\xff"
                 "B.TXT"},
                CaseDirection::Lower,
                {"a\xff"
                 "b.txt"},
                {},
                FileSystemFact::NamesHoldAnyBytes},
        DiskRow{"255 bytes: the temporary name is too long",
                {kLongName},
                {kLongName},
                CaseDirection::Lower,
                {kLongName},
                {FailedStep::FirstRename}},
        DiskRow{"already the target, an unrelated tilde name present: no failure",
                {"readme.txt", "~readme.txt"},
                {"readme.txt"},
                CaseDirection::Lower,
                {"readme.txt", "~readme.txt"},
                {}},
        DiskRow{"already the target, 255 bytes: no failure",
                {kLongLowerName},
                {kLongLowerName},
                CaseDirection::Lower,
                {kLongLowerName},
                {}},
        DiskRow{"only the selected entries",
                {"One.A", "Two.B", "Three.C"},
                {"Two.B"},
                CaseDirection::Upper,
                {"One.A", "TWO.B", "Three.C"},
                {}}),
    [](const testing::TestParamInfo<DiskRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

TEST_F(ConversionRunTest, FileRemovedAfterListingIsReported) {
    folder.writeFile("Gone.txt");
    folder.writeFile("Stays.txt");
    view.showFolder(folder.path());
    view.selectAll();
    view.onYield = [&](int yieldNumber) {
        if (yieldNumber == 1) {  // during the snapshot, before any rename
            ASSERT_EQ(::unlink(folder.pathOf("Gone.txt").c_str()), 0);
        }
    };
    const core::RunReport report = core::ConversionRun(view, state, CaseDirection::Upper);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].name, "Gone.txt");
    EXPECT_EQ(report.failures[0].targetName, "GONE.TXT");
    EXPECT_EQ(report.failures[0].step, FailedStep::FirstRename);
    EXPECT_EQ(report.failures[0].reason, std::errc::no_such_file_or_directory);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"STAYS.TXT"});
    EXPECT_EQ(state.DoneFiles, 2);
}

// A file that the calls reported as renamed but that the re-read list does not show under its
// target (here another program moves it away right after) is reported too.
TEST_F(ConversionRunTest, TargetMissingFromTheRereadListIsReported) {
    if (const std::string why = testsupport::missingFact(FileSystemFact::CaseSensitiveLookup);
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    folder.writeFile("Moved.txt");
    view.showFolder(folder.path());
    view.selectAll();
    view.onYield = [&](int) {
        if (folder.exists("moved.txt")) {
            ASSERT_EQ(
                ::rename(folder.pathOf("moved.txt").c_str(), folder.pathOf("elsewhere").c_str()),
                0);
        }
    };
    const core::RunReport report = core::ConversionRun(view, state, CaseDirection::Lower);
    ASSERT_EQ(report.failures.size(), 1u);
    EXPECT_EQ(report.failures[0].step, FailedStep::MissingAfterRename);
    EXPECT_EQ(report.failures[0].targetName, "moved.txt");
}

// The check after the run reads the folder itself, not the list: a converted file that the
// re-read list cannot show (the folder now holds more than it can show) is no failure.
TEST_F(ConversionRunTest, ConvertedFileBeyondTheRereadListIsNoFailure) {
    folder.writeFile("Moon.txt");
    folder.writeFile("Sun.txt");
    state.FileListLimit = 2;
    view.showFolder(folder.path(), &state);
    view.selectAll();
    view.onYield = [&](int) {
        if (state.DoneFiles == 2 && !folder.exists("Aardvark")) {
            // Another program adds files that sort first: the re-read list shows only those.
            folder.writeFile("Aardvark");
            folder.writeFile("Abacus");
        }
    };
    const core::RunReport report = core::ConversionRun(view, state, CaseDirection::Lower);
    EXPECT_EQ(view.names(), (std::vector<std::string>{"Aardvark", "Abacus"}));
    EXPECT_TRUE(report.failures.empty()) << core::runReportText(report);
    EXPECT_EQ(folder.entries(), sorted({"Aardvark", "Abacus", "moon.txt", "sun.txt"}));
}

// The folder is moved away after the renames: the re-read of its old path finds nothing, but the
// files were converted, in the folder the run holds open.
TEST_F(ConversionRunTest, FolderMovedAfterTheRenamesIsNoFailure) {
    if (const std::string why = testsupport::missingFact(FileSystemFact::OpenFolderMoves);
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    TempFolder parent;
    parent.makeFolder("old");
    const std::string oldPath = parent.pathOf("old");
    const std::string newPath = parent.pathOf("new");
    {
        std::FILE* file = std::fopen((oldPath + "/Report.TXT").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fclose(file);
    }
    view.showFolder(oldPath);
    view.selectAll();
    view.onYield = [&](int) {
        if (state.DoneFiles == 1 && parent.exists("old")) {
            ASSERT_EQ(std::rename(oldPath.c_str(), newPath.c_str()), 0);
        }
    };
    const core::RunReport report = core::ConversionRun(view, state, CaseDirection::Lower);
    EXPECT_EQ(view.fileCount(), 0);
    EXPECT_TRUE(report.failures.empty()) << core::runReportText(report);
    std::FILE* converted = std::fopen((newPath + "/report.txt").c_str(), "rb");
    EXPECT_NE(converted, nullptr);
    if (converted != nullptr) {
        std::fclose(converted);
    }
}

// A folder with more files than the list can show: the run's report says how many were left out.
TEST_F(ConversionRunTest, FilesBeyondTheListAreInTheReport) {
    for (const char* name : {"A.TXT", "B.TXT", "C.TXT", "D.TXT", "E.TXT"}) {
        folder.writeFile(name);
    }
    state.FileListLimit = 3;
    view.showFolder(folder.path(), &state);
    EXPECT_EQ(state.UnlistedFiles, 2u);
    view.selectAll();
    const core::RunReport report = core::ConversionRun(view, state, CaseDirection::Lower);
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(report.unlistedFiles, 2u);
    EXPECT_FALSE(report.nothingToTell());
    EXPECT_EQ(folder.entries(), sorted({"a.txt", "b.txt", "c.txt", "D.TXT", "E.TXT"}));
    EXPECT_EQ(core::runReportText(report),
              "此文件夹中的文件多于列表最多能显示的 32767 个：另有 2 个文件未列出，未被转换。");
}

TEST(UnlistedFilesNoticeTest, SaysHowManyTheListLeavesOut) {
    EXPECT_EQ(core::unlistedFilesNotice(0), "");
    EXPECT_EQ(core::unlistedFilesNotice(67233),
              "此文件夹中的文件多于列表最多能显示的 32767 个：另有 67233 "
              "个文件未列出，转换时不会处理它们。");
}

TEST_F(ConversionRunTest, RereadListIsShownAndTheRecountFollowsIt) {
    folder.writeFile("X.txt");
    folder.writeFile("Y.txt");
    view.showFolder(folder.path());
    view.selectAll();
    core::ConversionRun(view, state, CaseDirection::Lower);
    EXPECT_EQ(view.names(), (std::vector<std::string>{"x.txt", "y.txt"}));
    // The re-read list has nothing selected, so the recount disables the conversion buttons.
    EXPECT_EQ(view.countCaption, "0");
    EXPECT_FALSE(view.enabled(Control::Command1_0));
}

// FAT through fusefat ignores letter case and has neither RENAME_NOREPLACE nor hard links, and its
// plain rename replaces an existing name: no rename to the "~" name can be made there without the
// risk of replacing another program's file. Every file keeps its name, and the report says why.
TEST(ConversionOnFatTest, EveryFileKeepsItsNameAndTheReportSaysWhy) {
    std::string reason;
    const auto fat = testsupport::FatMount::create(reason);
    if (!fat) {
        GTEST_SKIP() << "no FAT file system: " << reason;
    }
    const std::vector<std::string> original = {"Alpha.Txt", "BETA.doc", "Delta", "gamma.PDF"};
    {
        TempFolder folder(fat->path());
        for (const std::string& name : original) {
            folder.writeFile(name);
        }
        core::MainWindowState state;
        FakeMainWindowView view;
        view.showFolder(folder.path());
        view.selectAll();
        const core::RunReport report = core::ConversionRun(view, state, CaseDirection::Lower);
        ASSERT_EQ(report.failures.size(), original.size());
        for (const core::RenameFailure& failure : report.failures) {
            EXPECT_EQ(failure.step, core::FailedStep::FirstRename) << failure.name;
            EXPECT_EQ(failure.reason, platform::replaceRiskError()) << failure.name;
        }
        EXPECT_NE(core::runReportText(report).find("无法保证改名时不覆盖其他文件"),
                  std::string::npos);
        EXPECT_EQ(folder.entries(), original);
        EXPECT_EQ(testsupport::sortedContents(folder), sorted(original));
    }
}

}  // namespace
