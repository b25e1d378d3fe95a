/*
 * Builds a core::RunJournal for tests from a real folder's listing, giving each named file the
 * identity of the file it now matches in that folder.
 */
#include "support/interrupted_run.h"

#include <stdexcept>
#include <system_error>

#include "platform/folder_listing.h"
#include "platform/paths.h"

namespace testsupport {

core::RunJournal interruptedRunJournal(const std::string& folderPath,
                                       const std::vector<InterruptedFile>& files) {
    std::error_code error;
    const platform::LimitedFileListing listing =
        platform::listFolderFilesUpTo(folderPath, 100000, error);
    if (error) {
        throw std::runtime_error("cannot list " + folderPath + ": " + error.message());
    }
    core::RunJournal journal{platform::folderPrefix(folderPath), listing.folder, {}};
    for (const InterruptedFile& file : files) {
        // This identity is kept when no listed name equals ownFile, and when a name appears twice
        // the last match wins.
        platform::FileIdentity identity{listing.folder.volume, 0x7fffffffffffULL};
        for (std::size_t index = 0; index < listing.names.size(); ++index) {
            if (listing.names[index] == file.ownFile) {
                identity = listing.identities[index];
            }
        }
        journal.entries.push_back({file.name, file.targetName, identity});
    }
    return journal;
}

}  // namespace testsupport
