#include "core/file_listing.h"

#include <system_error>
#include <utility>

namespace core {

void ShowFiles(MainWindowView& view, MainWindowState& state, std::vector<platform::RawName> files,
               std::vector<platform::FileIdentity> identities) {
    state.UnlistedFiles = 0;
    if (files.size() > state.FileListLimit) {
        state.UnlistedFiles = files.size() - state.FileListLimit;
        files.resize(state.FileListLimit);
    }
    if (identities.size() > files.size()) {
        identities.resize(files.size());
    }
    state.FileIdentities = std::move(identities);
    view.showFiles(std::move(files));
}

bool RereadFiles(MainWindowView& view, MainWindowState& state, const FileSystemAccess& access) {
    std::optional<platform::LimitedFileListing> listing = access.run(
        [folder = view.folderPath(), limit = state.FileListLimit] {
            std::error_code error;
            return platform::listFolderFilesUpTo(folder, limit, error);
        },
        FileSystemAccess::kListingLimit);
    if (!listing) {
        state.UnlistedFiles = 0;
        state.FileIdentities.clear();
        view.showFiles({});
        return false;
    }
    state.UnlistedFiles = listing->unlisted();
    state.FileIdentities = std::move(listing->identities);
    view.showFiles(std::move(listing->names));
    return true;
}

}  // namespace core
