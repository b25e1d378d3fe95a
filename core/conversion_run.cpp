#include "core/conversion_run.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_set>

#include "core/progress.h"
#include "core/selection_tracking.h"
#include "platform/file_renamer.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"

namespace core {
namespace {

constexpr Control kDisabledDuringRun[] = {
    Control::Drive1,     Control::Dir1,       Control::File1,
    Control::Command1_0, Control::Command1_1, Control::Command1_2,
    Control::Command2,   Control::Command3,   Control::Check1,
};

// The conversion buttons are left out: the final recount decides them.
constexpr Control kEnabledAfterRun[] = {
    Control::Drive1,   Control::Dir1,     Control::File1,  Control::Command1_2,
    Control::Command2, Control::Command3, Control::Check1,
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

// Some file systems report success without changing a name; the re-read list is the truth. An
// entry whose calls all succeeded but whose target is not listed counts as failed.
void verifyAgainstList(MainWindowView& view, std::vector<EntryOutcome>& outcomes) {
    // The targets that were claimed, as views of the outcomes' own strings: no copy per name.
    std::unordered_set<std::string_view> unseen;
    unseen.reserve(outcomes.size());
    for (const EntryOutcome& outcome : outcomes) {
        if (!outcome.failure) {
            unseen.insert(outcome.targetName);
        }
    }
    if (unseen.empty()) {
        return;
    }
    const std::int16_t count = view.fileCount();
    for (std::int16_t index = 0; index < count && !unseen.empty(); ++index) {
        unseen.erase(view.fileName(index));
    }
    for (EntryOutcome& outcome : outcomes) {
        if (!outcome.failure && unseen.contains(outcome.targetName)) {
            outcome.failure = RenameFailure{outcome.name, outcome.targetName,
                                            FailedStep::MissingAfterReread, std::error_code{}};
        }
    }
}

}  // namespace

RunReport ConversionRun(MainWindowView& view, MainWindowState& state, CaseDirection direction) {
    const std::string folderPrefix = platform::folderPrefix(view.folderPath());

    for (const Control control : kDisabledDuringRun) {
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

    view.repaintProgressLabel();

    // Every rename is relative to the folder opened here, so the run stays in this folder even if
    // its path is swapped meanwhile.
    const platform::FolderRenamer renamer(folderPrefix);
    std::vector<EntryOutcome> outcomes;
    outcomes.reserve(static_cast<std::size_t>(state.TotalFiles));
    const std::int16_t renameBound = view.fileCount();
    for (std::int16_t index = 0; index < renameBound && index < view.fileCount() &&
                                 static_cast<std::size_t>(index) < state.SelectionFlags.size();
         ++index) {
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

    view.rereadFiles();
    verifyAgainstList(view, outcomes);

    const std::size_t snapshotLength = state.SelectionFlags.size();
    for (std::size_t element = 0; element < snapshotLength; ++element) {
        view.yield();
        if (!state.SelectionFlags.empty()) {
            state.SelectionFlags.pop_front();
        }
    }

    for (const Control control : kEnabledAfterRun) {
        view.setEnabled(control, true);
    }

    CountSelectedFiles(view, state);

    RunReport report;
    for (EntryOutcome& outcome : outcomes) {
        if (outcome.failure) {
            report.failures.push_back(std::move(*outcome.failure));
        }
    }
    return report;
}

}  // namespace core
