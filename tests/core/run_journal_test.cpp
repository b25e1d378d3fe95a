// The journal of a run and the repair at the next start, on real folders: what the journal holds,
// which "~" files a repair finishes or puts back, and which it must leave alone.
#include "core/run_journal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/conversion_run.h"
#include "core/run_report.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/run_journal_file.h"
#include "support/conversion_on_disk.h"
#include "support/fake_main_window_view.h"
#include "support/interrupted_run.h"
#include "support/param_name.h"
#include "support/system_facts.h"
#include "support/temp_folder.h"

namespace {

using core::CaseDirection;
using core::JournalEntry;
using core::RepairOutcome;
using core::RunJournal;
using testsupport::FakeMainWindowView;
using testsupport::sorted;
using testsupport::TempFolder;

// The journals (and their leftovers) in a journal folder.
std::vector<std::string> journalFiles(const TempFolder& folder) {
    // Every entry in the folder is returned, so a journal set aside under another name is counted
    // too.
    return folder.entries();
}

// ---------------------------------------------------------------------------------------------
// The journal's bytes

TEST(RunJournalCodingTest, EveryByteOfEveryNameSurvivesTheRoundTrip) {
    // The folder and names hold a colon, a newline and words that also appear in the encoding, so
    // a decoder that splits on them would fail the round trip.
    RunJournal journal;
    journal.folder = "/home/anna/My Files: 2024\n";
    // The second value is the largest 64-bit number, which catches any narrowing of the identity
    // field.
    journal.folderIdentity = {0x803, 0xffffffffffffffffULL};
    journal.entries = {
        {"ReadMe.TXT", "readme.txt", {0x803, 12}},
        {"Line\nBreak 12:34 E1 END 9 ff", "line\nbreak 12:34 e1 end 9 ff", {0x803, 0xabcdef}},
        {std::string("A\xff\x00Z", 4), std::string("a\xff\x00z", 4), {}},
        {"\xe6\x8a\xa5\xe5\x91\x8a.DOCX", "\xe6\x8a\xa5\xe5\x91\x8a.docx", {1, 1ULL << 63}},
    };
    const std::optional<RunJournal> decoded =
        core::decodeRunJournal(core::encodeRunJournal(journal));
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->folder, journal.folder);
    EXPECT_EQ(decoded->folderIdentity, journal.folderIdentity);
    ASSERT_EQ(decoded->entries.size(), journal.entries.size());
    // Entries must come back in the same order, field by field, not merely as the same set.
    for (std::size_t index = 0; index < journal.entries.size(); ++index) {
        EXPECT_EQ(decoded->entries[index].name, journal.entries[index].name);
        EXPECT_EQ(decoded->entries[index].targetName, journal.entries[index].targetName);
        EXPECT_EQ(decoded->entries[index].identity, journal.entries[index].identity);
    }
}

// One way of spoiling the encoded bytes, with a label that serves as the printed name and as the
// test name.
struct DamageRow {
    const char* what;
    std::string (*damage)(std::string bytes);
};

// Makes googletest print the label instead of the raw bytes of the row, which include a function
// pointer.
void PrintTo(const DamageRow& row, std::ostream* out) {
    *out << row.what;
}

class DamagedJournal : public testing::TestWithParam<DamageRow> {};

TEST_P(DamagedJournal, IsNotTakenForAJournal) {
    RunJournal journal;
    journal.folder = "/data";
    journal.folderIdentity = {0x803, 2};
    journal.entries = {{"One.TXT", "one.txt", {0x803, 0x11}},
                       {"Two.TXT", "two.txt", {0x803, 0x12}}};
    // The journal is encoded correctly first, so the only fault decodeRunJournal can see is the
    // one the row adds.
    const std::string damaged = GetParam().damage(core::encodeRunJournal(journal));
    EXPECT_FALSE(core::decodeRunJournal(damaged).has_value());
}

// The rows cover no bytes at all, a truncation at half or before the trailer, a single changed
// byte in a name and in a number, extra bytes after the end, and unrelated text.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedJournal,
    testing::Values(
        DamageRow{"empty", [](std::string) { return std::string(); }},
        DamageRow{"cut in the middle",
                  [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
        DamageRow{"trailer missing",
                  [](std::string bytes) { return bytes.substr(0, bytes.rfind("END ")); }},
        DamageRow{"one byte of a name changed",
                  [](std::string bytes) {
                      // Only one byte of the name changes, so every length stays correct, and the
                      // rejection cannot rest on the lengths alone.
                      bytes[bytes.find("Two")] = 'X';
                      return bytes;
                  }},
        DamageRow{"an identity changed",
                  [](std::string bytes) {
                      // Index plus 2 is the second digit of " 12 ", which becomes '3'; this is the
                      // digit change the row's label calls an identity change.
                      bytes[bytes.find(" 12 ") + 2] = '3';
                      return bytes;
                  }},
        DamageRow{"bytes after the trailer", [](std::string bytes) { return bytes + "x"; }},
        DamageRow{"another program's text",
                  [](std::string) { return std::string("[Settings]\nkey=value\n"); }}),
    [](const testing::TestParamInfo<DamageRow>& row) {
        // Turns the label into a name googletest accepts for a parameterized test.
        return testsupport::alphanumericName(row.param.what);
    });

// A journal that an earlier version wrote (names only) is read, with no identity known, so that
// the start reports its "~" files instead of taking them for damage; entries whose "~" name was
// taken before that run are left out.
TEST(RunJournalCodingTest, AJournalOfTheEarlierVersionIsReadWithoutIdentities) {
    // Every field carries its length before a colon: F6 holds the six bytes of "/data/", and
    // 10:ReadMe.TXT holds ten bytes; E0 and E1 mark the two entry lines.
    std::string body =
        "ORVANTA-FILECASE RUN JOURNAL 1\nF6:/data/\nE0 10:ReadMe.TXT 10:readme.txt\n"
        "E1 8:Notes.MD 8:notes.md\n";
    // The check value starts from a fixed number; for each byte of the body, the byte is xored in
    // and the result is multiplied by a fixed constant, wrapping at 64 bits.
    std::uint64_t hash = 1469598103934665603ULL;
    for (const char byte : body) {
        hash = (hash ^ static_cast<unsigned char>(byte)) * 1099511628211ULL;
    }
    // Sixteen hex digits are enough for any 64-bit value; to_chars writes no terminating zero, so
    // the returned end pointer bounds the string.
    char hex[17];
    const auto end = std::to_chars(hex, hex + sizeof hex, hash, 16).ptr;
    // The trailer carries 2, which matches the body's two entry lines, then the check value in
    // lowercase hex.
    const std::string bytes = body + "END 2 " + std::string(hex, end) + "\n";

    const std::optional<RunJournal> journal = core::decodeRunJournal(bytes);

    ASSERT_TRUE(journal.has_value());
    EXPECT_EQ(journal->folder, "/data/");
    // The old layout carries no identities at all, so both the folder's and the entry's identity
    // must read as unknown.
    EXPECT_FALSE(journal->folderIdentity.known());
    // Of the two entry lines, only the E0 one is kept; the E1 line differs from it only in its
    // marker and names.
    ASSERT_EQ(journal->entries.size(), 1u);
    EXPECT_EQ(journal->entries[0].name, "ReadMe.TXT");
    EXPECT_FALSE(journal->entries[0].identity.known());
}

// ---------------------------------------------------------------------------------------------
// The repair at the start

using RowEntry = testsupport::InterruptedFile;

// One repair case: the folder before the repair, the journal's entries, the folder after, and what
// the report says of each file.
struct RepairRow {
    const char* what;
    // The folder as the killed run left it (each file's content is its own name, unless given as
    // "name=content").
    std::vector<std::string> files;
    // Each entry gives the old name, then the target, then the file in the folder whose identity
    // the entry records, or an empty name when there is none.
    std::vector<RowEntry> entries;
    // The folder after the repair.
    std::vector<std::string> after;
    // In the order report.files lists them; an empty list means the repair had nothing to report.
    std::vector<RepairOutcome> outcomes;
    // True when the repair must keep run-1.journal instead of deleting it.
    bool journalKept = false;
    // A file system behaviour the row depends on; without it the row is skipped, not failed.
    std::optional<testsupport::FileSystemFact> needs = std::nullopt;
};

void PrintTo(const RepairRow& row, std::ostream* out) {
    *out << row.what;
}

// Identities are read from the files as they stand, so each entry's third name decides which file
// the repair will recognise as the run's own.
RunJournal journalOf(const TempFolder& files, const std::vector<RowEntry>& entries) {
    return testsupport::interruptedRunJournal(files.path(), entries);
}

class RepairAtStart : public testing::TestWithParam<RepairRow> {};

// Whatever the row, the repair may only rename: the sorted file contents before and after must
// match.
TEST_P(RepairAtStart, FinishesOnlyWhatTheRunLeftUnderATemporaryName) {
    const RepairRow& row = GetParam();
    // missingFact returns an empty text when the fact holds here, and otherwise the reason to
    // skip.
    if (const std::string why = row.needs ? testsupport::missingFact(*row.needs) : "";
        !why.empty()) {
        GTEST_SKIP() << why;
    }
    TempFolder files;
    TempFolder journals;
    for (const std::string& file : row.files) {
        // Splits at the first '=', so the content may itself contain '=' but the name may not.
        const std::size_t equals = file.find('=');
        if (equals == std::string::npos) {
            files.writeFile(file);
        } else {
            files.writeFile(file.substr(0, equals), file.substr(equals + 1));
        }
    }
    const std::vector<std::string> contentsBefore = testsupport::sortedContents(files);
    // The journal is written after the files so that the identities it records are those of the
    // files just created.
    journals.writeFile("run-1.journal", core::encodeRunJournal(journalOf(files, row.entries)));

    const core::RepairReport report = core::repairInterruptedRuns(journals.path());

    EXPECT_EQ(files.entries(), sorted(row.after));
    EXPECT_EQ(testsupport::sortedContents(files), contentsBefore) << "a file was lost or changed";
    std::vector<RepairOutcome> outcomes;
    for (const core::RepairedFile& file : report.files) {
        outcomes.push_back(file.outcome);
    }
    EXPECT_EQ(outcomes, row.outcomes);
    EXPECT_TRUE(report.damagedJournals.empty());
    EXPECT_TRUE(report.unreachableFolders.empty());
    // A journal whose files were all settled is deleted; one that still has unsettled work is kept
    // for the next start.
    EXPECT_EQ(journalFiles(journals), row.journalKept ? std::vector<std::string>{"run-1.journal"}
                                                      : std::vector<std::string>{});
    // Both the report's own test and its text must be empty exactly when the row expects no
    // outcome.
    EXPECT_EQ(report.nothingToTell(), row.outcomes.empty());
    EXPECT_EQ(core::repairReportText(report).empty(), row.outcomes.empty());
}

// The third field of each entry decides what counts as the run's file: when it names the old name
// or a finished target, the "~" file there is someone else's and comes out Unproven.
INSTANTIATE_TEST_SUITE_P(
    Journals, RepairAtStart,
    testing::Values(
        RepairRow{
            "the temporary name is present and the target free: the target",
            {"~readme.txt=ReadMe.TXT", "Other.TXT"},
            {{"ReadMe.TXT", "readme.txt", "~readme.txt"}, {"Other.TXT", "other.txt", "Other.TXT"}},
            {"readme.txt", "Other.TXT"},
            {RepairOutcome::ToTarget}},
        RepairRow{"the temporary name is present and the target taken: the old name",
                  {"~readme.txt=ReadMe.TXT", "readme.txt=newcomer"},
                  {{"ReadMe.TXT", "readme.txt", "~readme.txt"}},
                  {"ReadMe.TXT", "readme.txt"},
                  {RepairOutcome::BackToName},
                  false,
                  testsupport::FileSystemFact::NamesDifferOnlyInCase},
        RepairRow{"the temporary name existed before the run: untouched and told",
                  {"ReadMe.TXT", "~readme.txt=bystander"},
                  {{"ReadMe.TXT", "readme.txt", "ReadMe.TXT"}},
                  {"ReadMe.TXT", "~readme.txt"},
                  {RepairOutcome::Unproven}},
        RepairRow{"a temporary name that existed before and the old name gone: untouched",
                  {"~readme.txt=bystander"},
                  {{"ReadMe.TXT", "readme.txt", ""}},
                  {"~readme.txt"},
                  {RepairOutcome::Unproven}},
        RepairRow{
            "nothing to do: every file under its target or its old name",
            {"readme.txt=ReadMe.TXT", "Other.TXT"},
            {{"ReadMe.TXT", "readme.txt", "readme.txt"}, {"Other.TXT", "other.txt", "Other.TXT"}},
            {"readme.txt", "Other.TXT"},
            {}},
        RepairRow{"a finished file, then another file under its temporary name: untouched",
                  {"readme.txt=ReadMe.TXT", "~readme.txt=mine"},
                  {{"ReadMe.TXT", "readme.txt", "readme.txt"}},
                  {"readme.txt", "~readme.txt"},
                  {RepairOutcome::Unproven}},
        RepairRow{"a finished file whose target was taken away, then another under its "
                  "temporary name: untouched",
                  {"~readme.txt=mine"},
                  {{"ReadMe.TXT", "readme.txt", ""}},
                  {"~readme.txt"},
                  {RepairOutcome::Unproven}},
        RepairRow{"two entries share the temporary name: each file gets its own name",
                  {"a.txt=A.txt", "~a.txt=a.TXT"},
                  {{"A.txt", "a.txt", "a.txt"}, {"a.TXT", "a.txt", "~a.txt"}},
                  {"a.txt", "a.TXT"},
                  {RepairOutcome::BackToName},
                  false,
                  testsupport::FileSystemFact::NamesDifferOnlyInCase},
        RepairRow{"the run's file under its temporary name and the old name taken since",
                  {"ReadMe.TXT=newcomer", "~readme.txt=ReadMe.TXT"},
                  {{"ReadMe.TXT", "readme.txt", "~readme.txt"}},
                  {"ReadMe.TXT", "readme.txt"},
                  {RepairOutcome::ToTarget},
                  false,
                  testsupport::FileSystemFact::NamesDifferOnlyInCase},
        RepairRow{"a temporary name no journal entry names: untouched",
                  {"~other.txt=unrelated", "~readme.txt=ReadMe.TXT"},
                  {{"ReadMe.TXT", "readme.txt", "~readme.txt"}},
                  {"~other.txt", "readme.txt"},
                  {RepairOutcome::ToTarget}},
        RepairRow{"a name already in the target case, caught between its renames",
                  {"~readme.txt=readme.txt"},
                  {{"readme.txt", "readme.txt", "~readme.txt"}},
                  {"readme.txt"},
                  {RepairOutcome::ToTarget}},
        RepairRow{"a target that begins with a tilde",
                  {"~~tmp.txt=~Tmp.TXT"},
                  {{"~Tmp.TXT", "~tmp.txt", "~~tmp.txt"}},
                  {"~tmp.txt"},
                  {RepairOutcome::ToTarget}}),
    [](const testing::TestParamInfo<RepairRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

// Where the file system ignores letter case, a target that is taken means the old name, which
// differs from it only in case, is taken too: neither rename can be made without replacing, so the
// file stays under its temporary name, the user is told, and the journal is kept.
TEST(RepairAtStartTest, TargetTakenWhereCaseIsIgnoredKeepsTheTemporaryNameAndTheJournal) {
    // A non-empty reason means names that differ only in case are the same name here, which is the
    // only setting this test is for.
    if (testsupport::missingFact(testsupport::FileSystemFact::NamesDifferOnlyInCase).empty()) {
        GTEST_SKIP() << "the temporary folders here tell letter case apart";
    }
    TempFolder files;
    TempFolder journals;
    files.writeFile("~readme.txt", "ReadMe.TXT");
    // Where case is ignored, this file also occupies ReadMe.TXT, so both renames out of
    // "~readme.txt" are blocked.
    files.writeFile("readme.txt", "newcomer");
    journals.writeFile("run-1.journal", core::encodeRunJournal(journalOf(
                                            files, {{"ReadMe.TXT", "readme.txt", "~readme.txt"}})));

    const core::RepairReport report = core::repairInterruptedRuns(journals.path());

    EXPECT_EQ(files.entries(), sorted({"readme.txt", "~readme.txt"}));
    ASSERT_EQ(report.files.size(), 1u);
    EXPECT_EQ(report.files[0].outcome, RepairOutcome::Failed);
    // A failed outcome must carry a reason for the user.
    EXPECT_TRUE(report.files[0].reason);
    EXPECT_EQ(journalFiles(journals), std::vector<std::string>{"run-1.journal"});
    // The phrase is looked up inside the text, so the rest of the wording can change without
    // breaking this test.
    EXPECT_NE(core::repairReportText(report).find("文件仍用此临时名称"), std::string::npos);
}

TEST(RepairAtStartTest, ADamagedJournalTouchesNothingIsSetAsideAndIsTold) {
    TempFolder files;
    TempFolder journals;
    files.writeFile("~readme.txt", "ReadMe.TXT");
    std::string bytes =
        core::encodeRunJournal(journalOf(files, {{"ReadMe.TXT", "readme.txt", "~readme.txt"}}));
    // Cutting the last three bytes damages the trailer, while the entries before it stay readable.
    bytes.resize(bytes.size() - 3);
    journals.writeFile("run-1.journal", bytes);

    const core::RepairReport report = core::repairInterruptedRuns(journals.path());

    // Even the readable entry is not acted on: the "~" file keeps its name.
    EXPECT_EQ(files.entries(), std::vector<std::string>{"~readme.txt"});
    EXPECT_TRUE(report.files.empty());
    ASSERT_EQ(report.damagedJournals.size(), 1u);
    // The journal is renamed, not deleted, and its bytes are kept exactly so they can still be
    // examined.
    EXPECT_EQ(journalFiles(journals), std::vector<std::string>{"run-1.journal.damaged"});
    EXPECT_EQ(journals.readFile("run-1.journal.damaged"), bytes);
    const std::string text = core::repairReportText(report);
    EXPECT_NE(text.find("记录已损坏"), std::string::npos) << text;
    // Set aside, it is not read again.
    EXPECT_TRUE(core::repairInterruptedRuns(journals.path()).nothingToTell());
}

TEST(RepairAtStartTest, AnUnreachableFolderTouchesNothingKeepsTheJournalAndIsTold) {
    TempFolder journals;
    std::string missingFolder;
    {
        // The test relies on the folder being removed when the TempFolder leaves this scope, which
        // leaves a path that no longer exists.
        TempFolder gone;
        missingFolder = gone.path();
    }
    // The folder identity is left unknown, and so is the one entry's identity.
    RunJournal journal{missingFolder, {}, {{"ReadMe.TXT", "readme.txt", {}}}};
    journals.writeFile("run-1.journal", core::encodeRunJournal(journal));

    const core::RepairReport report = core::repairInterruptedRuns(journals.path());

    EXPECT_EQ(report.unreachableFolders, std::vector<std::string>{missingFolder});
    // The journal survives, so a later start can try again once the folder is back.
    EXPECT_EQ(journalFiles(journals), std::vector<std::string>{"run-1.journal"});
    EXPECT_NE(core::repairReportText(report).find("无法访问文件夹"), std::string::npos);
}

TEST(RepairAtStartTest, AJournalThatALiveRunHoldsIsLeftAlone) {
    TempFolder files;
    TempFolder journals;
    files.writeFile("~readme.txt", "ReadMe.TXT");
    const RunJournal journal = journalOf(files, {{"ReadMe.TXT", "readme.txt", "~readme.txt"}});
    std::error_code error;
    // Holding the journal the way a running conversion does makes it look live; the held object
    // must stay alive through the repair.
    const auto held =
        platform::HeldJournal::create(journals.path(), core::encodeRunJournal(journal), error);
    ASSERT_TRUE(held) << error.message();

    const core::RepairReport report = core::repairInterruptedRuns(journals.path());

    EXPECT_TRUE(report.nothingToTell());
    EXPECT_EQ(files.entries(), std::vector<std::string>{"~readme.txt"});
    // The held journal is neither deleted nor set aside.
    EXPECT_EQ(journals.entries().size(), 1u);
}

TEST(RepairAtStartTest, NoJournalFolderIsNothingToTell) {
    std::string missingFolder;
    {
        TempFolder gone;
        missingFolder = gone.path();
    }
    // A journal folder that does not exist is taken as no interrupted runs, not as an error.
    const core::RepairReport report = core::repairInterruptedRuns(missingFolder);
    EXPECT_TRUE(report.nothingToTell());
    EXPECT_TRUE(core::repairReportText(report).empty());
}

// Each line shows the temporary name, made of "~" and the target, then where the file went: the
// target for ToTarget, the old name for BackToName.
TEST(RepairAtStartTest, TheTextNamesEachFileAndWhatBecameOfIt) {
    core::RepairReport report;
    // Each record gives the folder, old name, target, outcome and an empty reason.
    report.files = {{"/data/", "ReadMe.TXT", "readme.txt", RepairOutcome::ToTarget, {}},
                    {"/data/", "Notes.MD", "notes.md", RepairOutcome::BackToName, {}}};
    EXPECT_EQ(core::repairReportText(report),
              "上次的转换被意外中断。启动时已处理它留下的 2 个临时文件：\n"
              "文件夹“/data/”：\n"
              "~readme.txt → readme.txt：已完成转换\n"
              "~notes.md → Notes.MD：目标名称已被占用，已恢复原名");
}

// ---------------------------------------------------------------------------------------------
// The run's own journal

class RunJournalTest : public testing::Test {
protected:
    // Fresh for each test: the state and fake view the run drives, and separate folders for the
    // files and the journals.
    core::MainWindowState state;
    FakeMainWindowView view;
    TempFolder files;
    TempFolder journals;
};

TEST_F(RunJournalTest, WrittenBeforeTheFirstRenameAndDeletedAtTheEnd) {
    files.writeFile("Alpha.TXT");
    files.writeFile("Beta.TXT");
    files.writeFile("Gamma.TXT");
    // This file already holds Gamma's temporary name, so Gamma's rename fails while Beta's goes
    // ahead.
    files.writeFile("~gamma.txt", "bystander");
    view.showFolder(files.path());
    view.select({1, 2});  // Beta.TXT, Gamma.TXT

    // The rename loop's first yield comes after the unselected Alpha.TXT, before any rename.
    std::vector<std::string> journalBeforeRenames;
    std::string bytes;
    bool betaStillThere = false;
    // The check runs at each yield, but the empty-bytes guard keeps only the first snapshot taken
    // while no file is done and a journal exists.
    view.onYield = [&](int) {
        if (bytes.empty() && state.DoneFiles == 0 && !journals.entries().empty()) {
            journalBeforeRenames = journals.entries();
            bytes = journals.readFile(journalBeforeRenames.front());
            // Beta still under its old name proves the journal was on disk before any rename.
            betaStillThere = files.exists("Beta.TXT");
        }
    };
    core::RunEnvironment environment;
    environment.journalFolder = journals.path();
    // Without identities from the view, the run could not record which file each entry means.
    environment.fileIdentities = view.identities();
    std::error_code error;
    // Listed separately so the expected identities come from the file system itself; indexes 1 and
    // 2 are Beta and Gamma in the listing's order.
    const platform::LimitedFileListing listing =
        platform::listFolderFilesUpTo(files.path(), 100, error);
    ASSERT_FALSE(error);
    const core::RunReport report =
        core::ConversionRun(view, state, CaseDirection::Lower, environment);

    ASSERT_EQ(journalBeforeRenames.size(), 1u) << "no journal before the first rename";
    const std::string& name = journalBeforeRenames.front();
    // The last eight characters must be the ".journal" suffix.
    EXPECT_EQ(name.substr(name.size() - 8), ".journal");
    EXPECT_TRUE(betaStillThere);
    const std::optional<RunJournal> journal = core::decodeRunJournal(bytes);
    ASSERT_TRUE(journal.has_value());
    // The journal stores the folder in the form folderPrefix gives, not the raw path.
    EXPECT_EQ(journal->folder, platform::folderPrefix(files.path()));
    EXPECT_TRUE(journal->folderIdentity.known());
    EXPECT_EQ(journal->folderIdentity, listing.folder);
    ASSERT_EQ(journal->entries.size(), 2u);
    EXPECT_EQ(journal->entries[0].name, "Beta.TXT");
    EXPECT_EQ(journal->entries[0].targetName, "beta.txt");
    EXPECT_EQ(journal->entries[0].identity, listing.identities[1]);
    EXPECT_EQ(journal->entries[1].name, "Gamma.TXT");
    EXPECT_EQ(journal->entries[1].targetName, "gamma.txt");
    EXPECT_EQ(journal->entries[1].identity, listing.identities[2]);
    EXPECT_TRUE(journal->entries[1].identity.known());
    // Two different files must not share an identity, or a repair could take one for the other.
    EXPECT_NE(journal->entries[0].identity, journal->entries[1].identity);

    // The journal is removed even though Gamma failed, because the run ended on its own.
    EXPECT_TRUE(journals.entries().empty()) << "the journal outlived its run";
    ASSERT_EQ(report.failures.size(), 1u);  // Gamma.TXT: "~gamma.txt" is taken
    // Alpha was never selected and Gamma's rename failed, so only Beta changes.
    EXPECT_EQ(files.entries(), sorted({"Alpha.TXT", "beta.txt", "Gamma.TXT", "~gamma.txt"}));
}

// No journal, no rename: a run cut short could otherwise leave a file under "~" with nothing to
// tell the next start of it. The user hears why, before any file is touched.
struct NoJournalRow {
    // Names the case; it also serves as the printed name and the test name.
    const char* what;
    // Prepares the place of the journal folder; gives the environment's folder and error.
    void (*prepare)(const TempFolder& journals, core::RunEnvironment& environment);
};

void PrintTo(const NoJournalRow& row, std::ostream* out) {
    *out << row.what;
}

class NoJournal : public testing::TestWithParam<NoJournalRow> {};

// The run must stop before touching any file when its journal cannot be written, yet still leave
// the window as it does at the end of any run.
TEST_P(NoJournal, RenamesNothingAndSaysWhy) {
    TempFolder files;
    TempFolder journals;
    files.writeFile("Alpha.TXT");
    files.writeFile("Beta.TXT");
    core::MainWindowState state;
    FakeMainWindowView view;
    view.showFolder(files.path());
    view.selectAll();
    core::RunEnvironment environment;
    environment.fileIdentities = view.identities();
    // Each row either points the journal folder somewhere it cannot be created or supplies the
    // error of looking for it.
    GetParam().prepare(journals, environment);

    const core::RunReport report =
        core::ConversionRun(view, state, CaseDirection::Lower, environment);

    EXPECT_EQ(files.entries(), sorted({"Alpha.TXT", "Beta.TXT"}));
    // The journal error is reported, the run does not count as a success, and the report is not
    // empty.
    EXPECT_TRUE(report.journalError);
    EXPECT_FALSE(report.succeeded());
    EXPECT_FALSE(report.nothingToTell());
    const std::string text = core::runReportText(report);
    EXPECT_NE(text.find("无法写入本次转换的记录"), std::string::npos) << text;
    EXPECT_NE(text.find("本次没有改动任何文件"), std::string::npos) << text;
    // The run ended as every run ends.
    EXPECT_TRUE(state.SelectionFlags.empty());
    EXPECT_TRUE(view.enabled(forms::MainControl::Drive1));
}

// The three ways the journal folder can be out of reach: a file at its path, a path under a file,
// and an error reported when the folder was looked up.
INSTANTIATE_TEST_SUITE_P(
    Places, NoJournal,
    testing::Values(NoJournalRow{"a file where the journal folder should be",
                                 [](const TempFolder& journals, core::RunEnvironment& environment) {
                                     journals.writeFile("state");
                                     // The path exists, but as a file, so no journal can be
                                     // created in it.
                                     environment.journalFolder = journals.pathOf("state");
                                 }},
                    NoJournalRow{"under a file",
                                 [](const TempFolder& journals, core::RunEnvironment& environment) {
                                     journals.writeFile("state");
                                     // A folder cannot be created beneath a regular file, so this
                                     // path can never become the journal folder.
                                     environment.journalFolder =
                                         journals.pathOf("state") + "/orvanta";
                                 }},
                    NoJournalRow{"the user has no state folder",
                                 [](const TempFolder&, core::RunEnvironment& environment) {
                                     // No journal folder is given at all, only the error from
                                     // looking for it.
                                     environment.journalFolderError =
                                         std::make_error_code(std::errc::no_such_file_or_directory);
                                 }}),
    [](const testing::TestParamInfo<NoJournalRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

// With nothing selected there is nothing to rename, so no journal should appear at any point of
// the run.
TEST_F(RunJournalTest, NoSelectionWritesNoJournal) {
    files.writeFile("Alpha.TXT");
    view.showFolder(files.path());
    bool journalSeen = false;
    // Checked at every yield, so even a journal that was later deleted would be seen.
    view.onYield = [&](int) { journalSeen = journalSeen || !journals.entries().empty(); };
    core::RunEnvironment environment;
    environment.journalFolder = journals.path();
    core::ConversionRun(view, state, CaseDirection::Lower, environment);
    EXPECT_FALSE(journalSeen);
}

// ---------------------------------------------------------------------------------------------
// A stop request

TEST_F(RunJournalTest, AStopRequestEndsTheRunBetweenTwoFiles) {
    for (const char* name : {"A1.TXT", "B2.TXT", "C3.TXT", "D4.TXT"}) {
        files.writeFile(name);
    }
    view.showFolder(files.path());
    view.selectAll();
    core::RunEnvironment environment;
    environment.journalFolder = journals.path();
    // Asked once the first file is done: the run hands its first file over alone, so the stop
    // comes before any other file is touched.
    environment.stopRequested = [&] { return state.DoneFiles == 1; };
    const core::RunReport report =
        core::ConversionRun(view, state, CaseDirection::Lower, environment);

    EXPECT_TRUE(report.stopped);
    // Four were selected and one was done, which leaves three not reached.
    EXPECT_EQ(report.notReached, 3u);
    // A stop is not a failure: the unreached files are counted only in notReached.
    EXPECT_TRUE(report.failures.empty());
    EXPECT_EQ(files.entries(), sorted({"a1.txt", "B2.TXT", "C3.TXT", "D4.TXT"}));
    // The journal is deleted after a stop just as after a full run.
    EXPECT_TRUE(journals.entries().empty());
    // The run ended as every run ends: list re-read, snapshot empty, controls back.
    EXPECT_TRUE(state.SelectionFlags.empty());
    EXPECT_TRUE(view.enabled(forms::MainControl::Drive1));
    // The list shown in the view is read again, so it already shows a1.txt under its new name.
    EXPECT_EQ(view.names(), (std::vector<std::string>{"a1.txt", "B2.TXT", "C3.TXT", "D4.TXT"}));
    const std::string text = core::runReportText(report);
    // The text gives the count of selected files the run did not reach.
    EXPECT_NE(text.find("有 3 个选中的文件未处理"), std::string::npos) << text;
}

}  // namespace
