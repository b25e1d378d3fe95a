#include "core/conversion_run.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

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

// How long the file-system thread renames files before it hands their results back: long enough
// that the hand-overs cost a run little (measured: 5 ms beats 1 ms by about a tenth of a long run
// on tmpfs), short enough that the window gets its turn well within a frame and a stop request is
// heard within a few milliseconds. A stop request ends the run after the batch in hand.
constexpr auto kBatchTime = std::chrono::milliseconds(5);
// The most files a batch holds, whatever their speed.
constexpr std::size_t kLargestBatch = 4096;

// The files of one hand-over to the file-system thread, and what became of them. Shared with the
// thread, which keeps it when its call is abandoned.
struct RenameBatch {
    std::shared_ptr<const platform::FolderRenamer> renamer;
    std::vector<std::pair<std::string, std::string>> files;  // name, target
    std::vector<std::optional<RenameFailure>> results;       // one per file, once it is counted
    std::atomic<std::size_t> answered{0};                    // the files renamed so far, in order
};

// The selected entries from `index` on, at most `size` of them, with their targets from
// `targets[selected]` on.
std::shared_ptr<RenameBatch> gatherBatch(const MainWindowView& view, const MainWindowState& state,
                                         std::int16_t index,
                                         const std::vector<std::string>& targets,
                                         std::size_t selected, std::size_t size,
                                         std::shared_ptr<const platform::FolderRenamer> renamer) {
    auto batch = std::make_shared<RenameBatch>();
    batch->renamer = std::move(renamer);
    const std::int16_t count = view.fileCount();
    for (std::int16_t at = index;
         at < count && batch->files.size() < size && selected < targets.size() &&
         static_cast<std::size_t>(at) < state.SelectionFlags.size();
         ++at) {
        if (state.SelectionFlags[static_cast<std::size_t>(at)]) {
            batch->files.emplace_back(view.fileName(at), targets[selected++]);
        }
    }
    batch->results.resize(batch->files.size());
    return batch;
}

// Renames the batch's files on the file-system thread, in order, until about kBatchTime has
// passed, and waits for them with the window working. Returns how many files were renamed;
// `abandoned` tells that the call did not answer in time (or the program is ending). A call is
// abandoned only after a wait longer than kBatchTime (the first chance to give up comes after
// 10 ms of waiting), so when the share answers again the thread stops after the file in hand:
// the run never goes on behind the user's back.
std::size_t renameBatch(const std::shared_ptr<RenameBatch>& batch,
                        const FileSystemAccess& fileSystem, bool& abandoned) {
    std::optional<std::size_t> renamed = fileSystem.run(
        [batch] {
            const auto started = std::chrono::steady_clock::now();
            std::size_t done = 0;
            while (done < batch->files.size()) {
                const auto& [name, target] = batch->files[done];
                batch->results[done] = convertOne(*batch->renamer, name, target);
                batch->answered.store(++done, std::memory_order_release);
                if (std::chrono::steady_clock::now() - started >= kBatchTime) {
                    break;
                }
            }
            return done;
        },
        FileSystemAccess::kRenameLimit);
    abandoned = !renamed;
    if (abandoned) {
        return batch->answered.load(std::memory_order_acquire);
    }
    return *renamed;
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
void verifyAgainstFolder(const std::shared_ptr<const platform::FolderRenamer>& renamer,
                         std::vector<EntryOutcome>& outcomes, const FileSystemAccess& fileSystem) {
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
    struct Listed {
        std::vector<std::string> names;
        std::error_code error;
    };
    std::optional<Listed> listed = fileSystem.run(
        [renamer] {
            Listed result;
            result.names = renamer->listNames(result.error);
            return result;
        },
        FileSystemAccess::kListingLimit);
    if (!listed) {
        listed.emplace();
        listed->error = std::make_error_code(std::errc::timed_out);
    }
    const std::vector<std::string>& names = listed->names;
    const std::error_code error = listed->error;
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

// The targets of the selected entries, in list order: formed once, for the journal and the renames.
std::vector<std::string> selectedTargets(const MainWindowView& view, const MainWindowState& state,
                                         CaseDirection direction) {
    std::vector<std::string> targets;
    targets.reserve(static_cast<std::size_t>(state.TotalFiles));
    const std::int16_t count = view.fileCount();
    for (std::int16_t index = 0;
         index < count && static_cast<std::size_t>(index) < state.SelectionFlags.size(); ++index) {
        if (state.SelectionFlags[static_cast<std::size_t>(index)]) {
            targets.push_back(TargetName(view.fileName(index), direction));
        }
    }
    return targets;
}

// The journal of this run: the folder the renames go through and, for each selected entry, its
// name, its target and its identity as the list read it; written straight into one buffer. Null,
// with `error` set, when it could not be written (or there is no folder for it).
std::shared_ptr<platform::HeldJournal> writeJournal(
    const RunEnvironment& environment, const platform::FolderRenamer& renamer,
    const std::string& folderPrefix, const MainWindowView& view, const MainWindowState& state,
    const std::vector<std::string>& targets, std::error_code& error) {
    error.clear();
    if (environment.journalFolder.empty()) {
        error = environment.journalFolderError;
        return nullptr;
    }
    RunJournalWriter writer(folderPrefix, renamer.folderIdentity(), targets.size());
    const std::int16_t count = view.fileCount();
    std::size_t selected = 0;
    for (std::int16_t index = 0; index < count && selected < targets.size() &&
                                 static_cast<std::size_t>(index) < state.SelectionFlags.size();
         ++index) {
        const auto at = static_cast<std::size_t>(index);
        if (state.SelectionFlags[at]) {
            const platform::FileIdentity identity = at < environment.fileIdentities.size()
                                                        ? environment.fileIdentities[at]
                                                        : platform::FileIdentity{};
            writer.add(view.fileName(index), targets[selected++], identity);
        }
    }
    // Written and flushed on the file-system thread: the state folder may itself be on a share.
    struct Written {
        std::shared_ptr<platform::HeldJournal> journal;
        std::error_code error;
    };
    std::optional<Written> written = environment.fileSystem.run(
        [folder = environment.journalFolder, content = std::move(writer).finish()] {
            Written result;
            result.journal = platform::HeldJournal::create(folder, content, result.error);
            return result;
        },
        FileSystemAccess::kRenameLimit);
    if (!written) {
        error = std::make_error_code(std::errc::timed_out);
        return nullptr;
    }
    error = written->error;
    if (!written->journal && !error) {
        error = std::make_error_code(std::errc::io_error);
    }
    return std::move(written->journal);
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
    // The folder is opened on the file-system thread, which shares the renamer with every call
    // made on it: a call left waiting for a share that stopped answering keeps what it uses.
    const FileSystemAccess& fileSystem = environment.fileSystem;
    const std::vector<std::string> targets = selectedTargets(view, state, direction);
    std::shared_ptr<const platform::FolderRenamer> renamer;
    if (!targets.empty()) {
        std::optional<std::shared_ptr<const platform::FolderRenamer>> opened = fileSystem.run(
            [folderPrefix] {
                return std::shared_ptr<const platform::FolderRenamer>(
                    std::make_shared<platform::FolderRenamer>(folderPrefix));
            },
            FileSystemAccess::kListingLimit);
        if (opened) {
            renamer = std::move(*opened);
        } else {
            report.folderNotAnswering = true;
        }
    }
    // Held until the run has ended; deleted with it. A run that would need one and has none
    // renames nothing: a crash could then leave a file under "~" that no start knows of.
    std::shared_ptr<platform::HeldJournal> journal;
    const bool wantsJournal = !environment.journalFolder.empty() || environment.journalFolderError;
    if (renamer && wantsJournal) {
        journal = writeJournal(environment, *renamer, folderPrefix, view, state, targets,
                               report.journalError);
        if (!journal) {
            report.journalFolder = environment.journalFolder;
        }
    }
    const bool mayRename = !report.folderNotAnswering && !report.journalError;
    std::vector<EntryOutcome> outcomes;
    outcomes.reserve(targets.size());
    std::size_t selected = 0;
    // The batch whose results are being taken, and how many of them are taken so far.
    std::shared_ptr<RenameBatch> batch;
    std::size_t taken = 0;
    std::size_t batchAnswered = 0;
    bool batchAbandoned = false;
    std::size_t batchSize = 1;
    const std::int16_t renameBound = mayRename ? view.fileCount() : 0;
    for (std::int16_t index = 0; index < renameBound && index < view.fileCount() &&
                                 static_cast<std::size_t>(index) < state.SelectionFlags.size();
         ++index) {
        const bool resultsInHand = batch && taken < batchAnswered;
        if (!resultsInHand && batchAbandoned && taken < batch->files.size()) {
            // The share did not answer for this batch's next file, or the program is ending
            // meanwhile: the run stops at that file, and what becomes of it is the share's. The
            // journal stays for the next start.
            const auto& [name, target] = batch->files[taken];
            report.notAnswered = RenameFailure{name, target, FailedStep::FirstRename,
                                               std::make_error_code(std::errc::timed_out)};
            report.notReached = static_cast<std::size_t>(state.TotalFiles) -
                                static_cast<std::size_t>(state.DoneFiles) - 1;
            if (journal) {
                journal->keep();
            }
            break;
        }
        // A stop request is heard between two entries: the entry in hand is always finished, and
        // so is every file the thread has already renamed.
        if (!resultsInHand && environment.stopRequested && environment.stopRequested()) {
            report.notReached = static_cast<std::size_t>(state.TotalFiles) -
                                static_cast<std::size_t>(state.DoneFiles);
            report.stopped = report.notReached > 0;
            break;
        }
        if (state.SelectionFlags[static_cast<std::size_t>(index)] && selected < targets.size()) {
            if (!resultsInHand) {
                batch = gatherBatch(view, state, index, targets, selected, batchSize, renamer);
                taken = 0;
                batchAnswered = renameBatch(batch, fileSystem, batchAbandoned);
                // Grows while the batches end within their time, so that a run of a few files
                // is handed over file by file and a long one in few hand-overs.
                batchSize = batchAnswered == batch->files.size()
                                ? std::min(batchSize * 2, kLargestBatch)
                                : std::max<std::size_t>(batchAnswered, 1);
                if (batchAnswered == 0) {
                    --index;  // the top of the loop tells of the file not answered
                    continue;
                }
            }
            auto& [name, target] = batch->files[taken];
            outcomes.push_back(
                EntryOutcome{std::move(name), std::move(target), std::move(batch->results[taken])});
            ++taken;
            ++selected;
            ++state.DoneFiles;
            UpdateProgress(view, state, state.DoneFiles);
        }
        view.yield();
    }

    RereadFiles(view, state, fileSystem);
    if (renamer) {
        verifyAgainstFolder(renamer, outcomes, fileSystem);
    }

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
