#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace core {

// The journal of a conversion run: what the run is about to do, written once before its first
// rename and deleted when it ends. A journal that outlives its run (the process was killed, the
// power failed) tells the next start which "~" names that run may have left behind.

struct JournalEntry {
    std::string name;        // the selected entry's name before the run (raw bytes)
    std::string targetName;  // the name it is to get
    // A file named "~" + targetName (in any letter case) was already in the folder when the run
    // began: that file is not the run's and is never touched.
    bool temporaryExisted = false;
};

struct RunJournal {
    std::string folder;  // the folder's path, as the run opened it
    std::vector<JournalEntry> entries;
};

// The journal's bytes: a header line, then each field as its length and its raw bytes (names may
// hold any byte, a line break included), then a trailer with the entry count and a checksum, so
// that a journal cut short or changed is recognised.
std::string encodeRunJournal(const RunJournal& journal);
// The journal, or nothing when the bytes are not a complete, intact journal.
std::optional<RunJournal> decodeRunJournal(std::string_view bytes);

// What the start did with the files of one interrupted run.
enum class RepairOutcome {
    ToTarget,    // "~" + target became target: the conversion was finished
    BackToName,  // the target was taken, so "~" + target went back to the old name
    Failed,      // neither rename worked: the file is still under "~" + target
};

struct RepairedFile {
    std::string folder;
    std::string name;
    std::string targetName;
    RepairOutcome outcome;
    std::error_code reason;  // the refusal of the last rename tried, for Failed
};

struct RepairReport {
    std::vector<RepairedFile> files;
    // Journals that could not be read or were not intact: set aside under these paths (or left
    // where they were, when even that failed), and nothing was touched for them.
    std::vector<std::string> damagedJournals;
    // Folders of interrupted runs that could not be opened or read (a share that is not
    // connected, a removed folder): nothing was touched and the journal is kept for the next start.
    std::vector<std::string> unreachableFolders;
    // The journal folder itself could not be read.
    std::error_code journalFolderError;

    bool nothingToTell() const {
        return files.empty() && damagedJournals.empty() && unreachableFolders.empty() &&
               !journalFolderError;
    }
};

// Finishes every run that ended without deleting its journal in `journalFolder`, oldest first.
// Journals that a live run (another instance) holds are left alone. For each entry of a journal:
// when the file is under "~" + target, that name did not exist before the run, and the entry's
// old name is free, it is renamed to its target, or back to its old name where the target is
// taken. Nothing is ever replaced, and no other file is touched. A journal whose files are all
// settled is deleted; one that failed for some file, or whose folder could not be reached, is
// kept.
RepairReport repairInterruptedRuns(const std::string& journalFolder);

// The Chinese text that tells the user what the start repaired, one line per file (names as
// platform::displayName shows them; at most twenty named, a last line counts the rest), and what
// could not be repaired. Empty when there is nothing to tell.
std::string repairReportText(const RepairReport& report);

}  // namespace core
