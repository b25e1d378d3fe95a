/*
 * Fills File1 with a folder's files and records in the state what the list could not hold.
 * ShowFiles trims a list it is given to state.FileListLimit. RereadFiles lists the folder through
 * the access, on the file-system thread when one is given, bounded by kListingLimit. Both end in
 * showListed, which sets the unlisted count and the identities before handing the names to the
 * view.
 */
#include "core/file_listing.h"

#include <system_error>
#include <utility>

namespace core {
namespace {

// File1 shows `names`; the state keeps their identities and how many files the list left out.
void showListed(MainWindowView& view, MainWindowState& state, std::vector<platform::RawName> names,
                std::vector<platform::FileIdentity> identities, std::size_t unlisted) {
    state.UnlistedFiles = unlisted;
    state.FileIdentities = std::move(identities);
    view.showFiles(std::move(names));
}

}  // namespace

void ShowFiles(MainWindowView& view, MainWindowState& state, std::vector<platform::RawName> files,
               std::vector<platform::FileIdentity> identities) {
    std::size_t unlisted = 0;
    // With a limit of 32,767 and 40,000 names, 7,233 are counted as unlisted and the first 32,767
    // are kept.
    if (files.size() > state.FileListLimit) {
        unlisted = files.size() - state.FileListLimit;
        files.resize(state.FileListLimit);
    }
    // Extra identities are cut so they stay parallel to the names; a shorter list is left as it
    // is.
    if (identities.size() > files.size()) {
        identities.resize(files.size());
    }
    showListed(view, state, std::move(files), std::move(identities), unlisted);
}

bool RereadFiles(MainWindowView& view, MainWindowState& state, const FileSystemAccess& access) {
    std::optional<platform::LimitedFileListing> listing = access.run(
        [folder = view.folderPath(), limit = state.FileListLimit] {
            std::error_code error;
            return platform::listFolderFilesUpTo(folder, limit, error);
        },
        FileSystemAccess::kListingLimit);
    // The listing did not answer in time: the list is emptied and the unlisted count reset to
    // zero.
    if (!listing) {
        showListed(view, state, {}, {}, 0);
        return false;
    }
    const std::size_t unlisted = listing->unlisted();
    showListed(view, state, std::move(listing->names), std::move(listing->identities), unlisted);
    return true;
}

}  // namespace core
