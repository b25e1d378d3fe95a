#include "core/file_listing.h"

#include <system_error>
#include <utility>

namespace core {

void ShowFiles(MainWindowView& view, MainWindowState& state, std::vector<platform::RawName> files) {
    state.UnlistedFiles = 0;
    if (files.size() > state.FileListLimit) {
        state.UnlistedFiles = files.size() - state.FileListLimit;
        files.resize(state.FileListLimit);
    }
    view.showFiles(std::move(files));
}

void RereadFiles(MainWindowView& view, MainWindowState& state) {
    std::error_code error;
    platform::LimitedFileListing listing =
        platform::listFolderFilesUpTo(view.folderPath(), state.FileListLimit, error);
    state.UnlistedFiles = listing.unlisted();
    view.showFiles(std::move(listing.names));
}

}  // namespace core
