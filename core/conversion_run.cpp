#include "core/conversion_run.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "core/file_listing.h"
#include "core/progress.h"
#include "core/run_journal.h"
#include "core/selection_tracking.h"
#include "platform/file_renamer.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/run_journal_file.h"

namespace core {
namespace {

using forms::MainControl;

constexpr MainControl kDisabledDuringRun[] = {
    MainControl::Drive1,     MainControl::Dir1,       MainControl::File1,
    MainControl::Command1_0, MainControl::Command1_1, MainControl::Command1_2,
    MainControl::Command2,   MainControl::Command3,   MainControl::Check1,
};

// The conversion buttons are left out: the final recount decides them.
constexpr MainControl kEnabledAfterRun[] = {
    MainControl::Drive1,   MainControl::Dir1,     MainControl::File1,  MainControl::Command1_2,
    MainControl::Command2, MainControl::Command3, MainControl::Check1,
};

// What became of one selected entry.
struct EntryOutcome {
    std::string name;
    std::string targetName;
    std::optional<RenameFailure> failure;
};

// Renames one file by way of "~" + target. The second rename is attempted only after the first
// succeeded (otherwise it could move an unrelated file that happens to bear the temporary name),
// and when it fails the file goes back to its own name, so that nothing is left under "~" unless
// even that is refused.
std::optional<RenameFailure> convertOne(const platform::FolderRenamer& renamer,
                                        const std::string& name, const std::string& target) {
    const std::string temporary = "~" + target;
    if (const std::error_code first = renamer.renameNoReplace(name, temporary)) {
        return RenameFailure{name, target, FailedStep::FirstRename, first};
    }
    const std::error_code second = renamer.renameNoReplace(temporary, target);
    if (!second) {
        return std::nullopt;
    }
    if (renamer.renameNoReplace(temporary, name)) {
        return RenameFailure{name, target, FailedStep::PutBack, second};
    }
    return RenameFailure{name, target, FailedStep::SecondRename, second};
}

// Some file systems report success without changing a name, and another program may move a file
// right after; the folder itself is the truth. It is read whole through the folder the run holds
// open (not through the list, which shows at most 32,767 names, nor through the path, which may
// lead elsewhere by now), and names are compared byte for byte, because a lookup on a file system
// that ignores case would also find the old spelling.
//   - An entry whose calls all succeeded but whose target is not there counts as failed.
//   - An entry whose first rename failed but whose name already was its target, and which is
//     still under it, did not fail: it has the name it should have (an unrelated "~" + name, or
//     a name too long for the "~", stopped only the round trip).
//   - When the folder cannot be read any more, the renames that succeeded are reported as not
//     confirmed, never as not done.
void verifyAgainstFolder(const platform::FolderRenamer& renamer,
                         std::vector<EntryOutcome>& outcomes) {
    const auto alreadyThere = [](const EntryOutcome& outcome) {
        return outcome.failure && outcome.failure->step == FailedStep::FirstRename &&
               outcome.name == outcome.targetName;
    };
    const bool anyToCheck = std::any_of(
        outcomes.begin(), outcomes.end(),
        [&](const EntryOutcome& outcome) { return !outcome.failure || alreadyThere(outcome); });
    if (!anyToCheck) {
        return;
    }
    std::error_code error;
    const std::vector<std::string> names = renamer.listNames(error);
    if (error) {
        for (EntryOutcome& outcome : outcomes) {
            if (!outcome.failure) {
                outcome.failure =
                    RenameFailure{outcome.name, outcome.targetName, FailedStep::Unconfirmed, error};
            }
        }
        return;
    }
    std::unordered_set<std::string_view> present(names.begin(), names.end());
    for (EntryOutcome& outcome : outcomes) {
        const bool there = present.contains(outcome.targetName);
        if (!outcome.failure && !there) {
            outcome.failure = RenameFailure{outcome.name, outcome.targetName,
                                            FailedStep::MissingAfterRename, std::error_code{}};
        } else if (alreadyThere(outcome) && there) {
            outcome.failure.reset();
        }
    }
}

// Folds ASCII letters, for the test whether a "~" name is taken on a file system that ignores case.
std::string foldedAscii(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + ('a' - 'A'));
        }
    }
    return folded;
}

// The journal of this run: the folder and, for each selected entry, its name and target, and
// whether "~" + target was already taken (in any ASCII letter case, so that a file system that
// ignores case is covered) before the run, in which case the next start never touches that name.
// Without a complete listing of the folder no journal is written: a journal that could not tell
// the run's own "~" files from others' would be worse than none.
std::unique_ptr<platform::HeldJournal> writeJournal(const RunEnvironment& environment,
                                                    const platform::FolderRenamer& renamer,
                                                    const std::string& folderPrefix,
                                                    const MainWindowView& view,
                                                    const MainWindowState& state,
                                                    CaseDirection direction) {
    if (environment.journalFolder.empty() || state.TotalFiles == 0) {
        return nullptr;
    }
    std::error_code error;
    const std::vector<std::string> names = renamer.listNames(error);
    if (error) {
        return nullptr;
    }
    std::unordered_set<std::string> takenFolded;
    takenFolded.reserve(names.size());
    for (const std::string& name : names) {
        if (!name.empty() && name.front() == '~') {
            takenFolded.insert(foldedAscii(name));
        }
    }
    RunJournal journal;
    journal.folder = folderPrefix;
    journal.entries.reserve(static_cast<std::size_t>(state.TotalFiles));
    const std::int16_t count = view.fileCount();
    for (std::int16_t index = 0;
         index < count && static_cast<std::size_t>(index) < state.SelectionFlags.size(); ++index) {
        if (state.SelectionFlags[static_cast<std::size_t>(index)]) {
            JournalEntry entry{view.fileName(index), {}, false};
            entry.targetName = TargetName(entry.name, direction);
            entry.temporaryExisted = takenFolded.contains(foldedAscii("~" + entry.targetName));
            journal.entries.push_back(std::move(entry));
        }
    }
    return platform::HeldJournal::create(environment.journalFolder, encodeRunJournal(journal),
                                         error);
}

}  // namespace

RunReport ConversionRun(MainWindowView& view, MainWindowState& state, CaseDirection direction,
                        const RunEnvironment& environment) {
    const std::string folderPrefix = platform::folderPrefix(view.folderPath());

    for (const MainControl control : kDisabledDuringRun) {
        view.setEnabled(control, false);
    }

    state.TotalFiles = 1;
    state.DoneFiles = 0;
    UpdateProgress(view, state, 0);
    state.TotalFiles = 0;

    // Snapshot of the selection, one yield per entry, selected or not.
    const std::int16_t snapshotBound = view.fileCount();
    for (std::int16_t index = 0; index < snapshotBound && index < view.fileCount(); ++index) {
        const bool selected = view.isFileSelected(index);
        state.SelectionFlags.push_back(selected);
        if (selected) {
            ++state.TotalFiles;
        }
        view.yield();
    }

    RunReport report;
    report.unlistedFiles = state.UnlistedFiles;

    view.repaintProgressLabel();

    // Every rename is relative to the folder opened here, so the run stays in this folder even if
    // its path is swapped meanwhile.
    const platform::FolderRenamer renamer(folderPrefix);
    // Held until the run has ended; deleted with it.
    const std::unique_ptr<platform::HeldJournal> journal =
        writeJournal(environment, renamer, folderPrefix, view, state, direction);
    std::vector<EntryOutcome> outcomes;
    outcomes.reserve(static_cast<std::size_t>(state.TotalFiles));
    const std::int16_t renameBound = view.fileCount();
    for (std::int16_t index = 0; index < renameBound && index < view.fileCount() &&
                                 static_cast<std::size_t>(index) < state.SelectionFlags.size();
         ++index) {
        // A stop request is heard between two entries: the entry in hand is always finished.
        if (environment.stopRequested && environment.stopRequested()) {
            report.notReached = static_cast<std::size_t>(state.TotalFiles) -
                                static_cast<std::size_t>(state.DoneFiles);
            report.stopped = report.notReached > 0;
            break;
        }
        if (state.SelectionFlags[static_cast<std::size_t>(index)]) {
            EntryOutcome outcome{view.fileName(index), {}, std::nullopt};
            outcome.targetName = TargetName(outcome.name, direction);
            outcome.failure = convertOne(renamer, outcome.name, outcome.targetName);
            outcomes.push_back(std::move(outcome));
            ++state.DoneFiles;
            UpdateProgress(view, state, state.DoneFiles);
        }
        view.yield();
    }

    RereadFiles(view, state);
    verifyAgainstFolder(renamer, outcomes);

    const std::size_t snapshotLength = state.SelectionFlags.size();
    for (std::size_t element = 0; element < snapshotLength; ++element) {
        view.yield();
        if (!state.SelectionFlags.empty()) {
            state.SelectionFlags.pop_front();
        }
    }

    for (const MainControl control : kEnabledAfterRun) {
        view.setEnabled(control, true);
    }

    CountSelectedFiles(view, state);

    for (EntryOutcome& outcome : outcomes) {
        if (outcome.failure) {
            report.failures.push_back(std::move(*outcome.failure));
        }
    }
    return report;
}

}  // namespace core
