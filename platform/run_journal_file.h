#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace platform {

// The one file the program keeps: the journal of a conversion run in progress, so that a start
// after a run that was killed can finish what it left half done. What the journal says is the
// core's business; this service stores it durably and makes sure that no two processes work from
// the same journal.

// The folder of the program's state: $XDG_STATE_HOME/orvanta-filecase, or
// ~/.local/state/orvanta-filecase where that variable is not set; on Windows
// %LOCALAPPDATA%\orvanta-filecase. Not created here. Empty, with `error` set, when the user has
// no such folder (no home).
std::string defaultJournalFolder(std::error_code& error);

// The journal of the run in progress. It is written once, complete and flushed to the disk, under
// its final name (a name ending in ".journal" in `folder`), and it is held for the life of this
// object so that another instance of the program, starting meanwhile, leaves it alone. Destroying
// the object deletes the file: the run is over.
class HeldJournal {
public:
    // Creates `folder` (and its parents) when missing, then writes `content`. Returns null with
    // `error` set when the journal could not be written; nothing is then left behind.
    static std::unique_ptr<HeldJournal> create(const std::string& folder, std::string_view content,
                                               std::error_code& error);
    ~HeldJournal();
    HeldJournal(const HeldJournal&) = delete;
    HeldJournal& operator=(const HeldJournal&) = delete;

    const std::string& path() const { return path_; }

    // The run could not finish what it began (a share stopped answering in the middle of a
    // file's renames): the journal is left in place when this object goes, so that the next
    // start finds that file and finishes or undoes it.
    void keep() { kept_ = true; }

    struct Handle;

private:
    HeldJournal(std::string path, std::unique_ptr<Handle> handle);
    std::string path_;
    std::unique_ptr<Handle> handle_;
    bool kept_ = false;
};

// A journal that no live process holds: the run that wrote it ended without deleting it. Claimed
// for the life of this object, so that two instances starting at once do not both repair it.
// Destroying the object releases the journal and leaves it where it is.
class AbandonedJournal {
public:
    // Every abandoned journal in `folder`, oldest first, each claimed. Journals that a live run
    // holds are left out. Leftovers of a journal that was never completed (no rename follows
    // before a journal is complete) are removed. A missing folder gives an empty list and no error.
    static std::vector<std::unique_ptr<AbandonedJournal>> claimAll(const std::string& folder,
                                                                   std::error_code& error);
    ~AbandonedJournal();
    AbandonedJournal(const AbandonedJournal&) = delete;
    AbandonedJournal& operator=(const AbandonedJournal&) = delete;

    const std::string& path() const { return path_; }
    // The journal's bytes; `error` is set when it could not be read.
    std::string read(std::error_code& error) const;
    // Deletes the journal: its run has been repaired.
    std::error_code remove();
    // Renames the journal to `path()` + ".damaged" (replacing an older one of that name), so that
    // it is neither read again nor lost; `newPath` gets that name.
    std::error_code setAside(std::string& newPath);

    struct Handle;

private:
    AbandonedJournal(std::string path, std::unique_ptr<Handle> handle);
    std::string path_;
    std::unique_ptr<Handle> handle_;
};

}  // namespace platform
