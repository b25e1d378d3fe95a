#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/case_mapping.h"
#include "core/file_system_access.h"
#include "core/main_window_state.h"
#include "core/main_window_view.h"
#include "platform/folder_listing.h"

namespace core {

// Which step of a selected entry's conversion went wrong.
enum class FailedStep {
    FirstRename,   // name -> "~" + target: the file keeps its name
    SecondRename,  // "~" + target -> target: the file was put back under its name
    PutBack,       // the second rename and the put-back both failed: the file is under "~" + target
    MissingAfterRename,  // every call said success, but the folder holds no such target name
    Unconfirmed,  // every call said success, but the folder could not be read afterwards to check
};

struct RenameFailure {
    std::string name;        // the entry's name as listed (raw bytes)
    std::string targetName;  // the name it should have got (raw bytes)
    FailedStep step;
    // The system's reason; for Unconfirmed why the folder could not be read; empty for
    // MissingAfterRename.
    std::error_code reason;
};

// Every selected entry that did not end under its target name, in list order, and what else the
// user must hear of the run.
struct RunReport {
    std::vector<RenameFailure> failures;
    // Files of the folder that the list could not show when the run began (it holds at most
    // 32,767): no run reaches them, so they were not converted.
    std::size_t unlistedFiles = 0;
    // The run was asked to stop (the program is ending) and stopped between two entries before
    // its last selected entry; this many selected entries were left as they were.
    bool stopped = false;
    std::size_t notReached = 0;
    // The run's journal could not be written, so the run renamed nothing: without it a run cut
    // short could leave a file under its "~" name with nothing to tell the next start of it. The
    // reason, and the folder where the journal was to be.
    std::error_code journalError;
    std::string journalFolder;
    // The folder's file system stopped answering: the run stopped at this file (its name and
    // target), whose renames were left to the share; notReached counts the files after it. The
    // journal is kept, so the next start finishes or undoes that file.
    std::optional<RenameFailure> notAnswered;
    // The folder itself did not answer when the run began: nothing was renamed.
    bool folderNotAnswering = false;

    // Every selected entry ended under its target name (or is one of the notReached ones).
    bool succeeded() const {
        return failures.empty() && !journalError && !notAnswered && !folderNotAnswering;
    }
    // Nothing that the user must be told.
    bool nothingToTell() const {
        return failures.empty() && unlistedFiles == 0 && !stopped && !journalError &&
               !notAnswered && !folderNotAnswering;
    }
};

// What a run uses besides the window; every member may be left empty.
struct RunEnvironment {
    // Where the run keeps its journal (platform::defaultJournalFolder()). Empty with no error: the
    // run keeps no journal (tests of the run alone).
    std::string journalFolder;
    // Why there is no journal folder (the user has none): the run then renames nothing and says so.
    std::error_code journalFolderError;
    // The identity of each of File1's entries, in list order, from the listing that File1 shows
    // (platform::LimitedFileListing::identities). The journal records them, so that the next start
    // can tell the run's own files from others; an entry without one is never touched there.
    std::vector<platform::FileIdentity> fileIdentities;
    // How the run reaches the folder: each call that can block (opening it, each file's renames,
    // the journal, the listings afterwards) on the file-system thread, bounded; directly when no
    // thread is given.
    FileSystemAccess fileSystem;
    // Asked between two entries whose renames are not yet done; once it answers true the run
    // stops there and ends as usual (re-read, controls enabled, recount), with the report saying
    // so. The files are handed to the file-system thread in batches of a few milliseconds'
    // renames (the first batch holds one file), so a stop ends the run after the batch in hand.
    std::function<bool()> stopRequested;
};

// Renames every selected entry of File1 to its target name by way of "~" + target, with the meter
// following, then re-reads the list, empties the snapshot, enables the controls again and
// recounts. Never replaces a file; a file whose second rename fails is put back under its name.
// Before the first rename the run writes its journal (when the environment names a folder), and
// deletes it at its end; when the journal cannot be written, nothing is renamed and the report says
// why. Each converted file is checked against the folder itself afterwards.
RunReport ConversionRun(MainWindowView& view, MainWindowState& state, CaseDirection direction,
                        const RunEnvironment& environment = {});

}  // namespace core
