#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/folder_listing.h"

namespace core {

// The journal of a conversion run: what the run is about to do, written once before its first
// rename and deleted when it ends. A journal that outlives its run (the process was killed, the
// power failed) tells the next start which files that run may have left under a "~" name. It
// names files by identity as well as by name, so that the start touches only the run's own files
// and gives each its own name back.

struct JournalEntry {
    std::string name;        // the selected entry's name before the run (raw bytes)
    std::string targetName;  // the name it is to get
    // The file's identity as the list read it; not known in a journal of an older version.
    platform::FileIdentity identity;
};

struct RunJournal {
    std::string folder;  // the folder's path, as the run opened it
    // The identity of the folder the run renamed in; not known in a journal of an older version.
    platform::FileIdentity folderIdentity;
    std::vector<JournalEntry> entries;
};

// Writes a journal's bytes entry by entry into one buffer, with no allocation per entry: a header
// line, the folder, then each entry's identity and fields, each field as its length and its raw
// bytes (names may hold any byte, a line break included), then a trailer with the entry count and
// a checksum, so that a journal cut short or changed is recognised.
class RunJournalWriter {
public:
    // `expectedEntries` reserves room for about that many entries.
    RunJournalWriter(std::string_view folder, const platform::FileIdentity& folderIdentity,
                     std::size_t expectedEntries = 0);
    void add(std::string_view name, std::string_view targetName,
             const platform::FileIdentity& identity);
    // The complete journal.
    std::string finish() &&;

private:
    std::string bytes_;
    std::size_t count_ = 0;
};

std::string encodeRunJournal(const RunJournal& journal);
// The journal, or nothing when the bytes are not a complete, intact journal. A journal of the
// previous version (names only) is read with every identity unknown, and without the entries
// whose "~" name was taken before that run.
std::optional<RunJournal> decodeRunJournal(std::string_view bytes);

// What the start did with the files of one interrupted run.
enum class RepairOutcome {
    ToTarget,    // "~" + target became target: the conversion was finished
    BackToName,  // the target was taken, so "~" + target went back to the old name
    Failed,      // neither rename worked: the file is still under "~" + target
    // A file is under "~" + target, but it is not the file the journal names (another identity,
    // or one the journal does not know): it is left as it is.
    Unproven,
};

struct RepairedFile {
    std::string folder;
    std::string name;
    std::string targetName;
    RepairOutcome outcome;
    std::error_code reason;  // for Failed: the refusal of the last rename tried, or why the
                             // "~" file could not be looked at
};

// A journal whose folder path now leads to another folder than the one its run renamed in (the
// folder was moved, or replaced by a link): nothing in it was touched, and the journal was set
// aside.
struct ChangedFolder {
    std::string folder;
    std::string journalPath;  // where the journal was set aside (or still is)
};

struct RepairReport {
    std::vector<RepairedFile> files;
    // Journals that could not be read or were not intact: set aside under these paths (or left
    // where they were, when even that failed), and nothing was touched for them.
    std::vector<std::string> damagedJournals;
    // Folders of interrupted runs that could not be opened or read (a share that is not
    // connected, a removed folder): nothing was touched and the journal is kept for the next start.
    std::vector<std::string> unreachableFolders;
    std::vector<ChangedFolder> changedFolders;
    // The journal folder itself could not be read.
    std::error_code journalFolderError;

    bool nothingToTell() const {
        return files.empty() && damagedJournals.empty() && unreachableFolders.empty() &&
               changedFolders.empty() && !journalFolderError;
    }
};

// Finishes every run that ended without deleting its journal in `journalFolder`, oldest first.
// Journals that a live run (another instance) holds are left alone. The folder is opened by its
// path and must be the folder the journal names by identity; one that is not is left alone. For
// each entry of a journal: when the file under "~" + target is the entry's own file (its identity
// is the one recorded), it is renamed to its target, or back to its own old name where the target
// is taken. A "~" file that cannot be proven the entry's own is left as it is and reported.
// Nothing is ever replaced, and no other file is touched. A journal whose files are all settled
// is deleted; one that failed for some file, or whose folder could not be reached, is kept.
RepairReport repairInterruptedRuns(const std::string& journalFolder);

// The Chinese text that tells the user what the start repaired, one line per file (names as
// platform::displayName shows them; at most twenty named, a last line counts the rest), and what
// could not be repaired. Empty when there is nothing to tell.
std::string repairReportText(const RepairReport& report);

}  // namespace core
