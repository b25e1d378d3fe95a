#pragma once

#include <string>
#include <vector>

#include "core/run_journal.h"

namespace testsupport {

// One file of an interrupted run: the entry's name and target, and the file (by its name in the
// folder now) that the run renamed; empty for a file that is no longer in the folder.
struct InterruptedFile {
    std::string name;
    std::string targetName;
    std::string ownFile;
};

// The journal that a run over `folderPath` would have left: the folder's identity and each file's,
// read from the platform's listing of the folder as it is now. A file that is gone gets an
// identity that no file of the folder has.
core::RunJournal interruptedRunJournal(const std::string& folderPath,
                                       const std::vector<InterruptedFile>& files);

}  // namespace testsupport
