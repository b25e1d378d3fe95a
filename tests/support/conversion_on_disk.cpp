/*
 * Writes files into a real folder, runs a case conversion through a fake main window, and gathers
 * what the run left behind. runConversionOnDisk has the view list the folder, selects entries by
 * name, and hands the view and the state to core::ConversionRun. It then reads back the failed
 * steps, the entries, the contents and the counters. Each file's content is its original name, so
 * the sorted contents show which originals survived, whatever they are now called.
 */
#include "support/conversion_on_disk.h"

#include <algorithm>

#include "core/main_window_state.h"
#include "support/fake_main_window_view.h"

namespace testsupport {

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

void PrintTo(const ConversionRow& row, std::ostream* out) {
    *out << row.what;
}

// Contents are sorted, so a comparison does not depend on the order in which the folder lists its
// entries.
std::vector<std::string> sortedContents(const TempFolder& folder) {
    std::vector<std::string> contents;
    for (const std::string& name : folder.entries()) {
        contents.push_back(folder.readFile(name));
    }
    return sorted(std::move(contents));
}

ConversionOnDiskResult runConversionOnDisk(const std::vector<std::string>& files,
                                           const std::vector<std::string>& selected,
                                           core::CaseDirection direction) {
    TempFolder folder;
    for (const std::string& name : files) {
        folder.writeFile(name);  // the content is the original name
    }
    core::MainWindowState state;
    FakeMainWindowView view;
    view.showFolder(folder.path());
    // Selection goes by position in the view's list, so each listed name found in `selected` is
    // selected at its index; a name in `selected` that the view does not list selects nothing.
    for (std::size_t index = 0; index < view.names().size(); ++index) {
        if (std::find(selected.begin(), selected.end(), view.names()[index]) != selected.end()) {
            view.select({static_cast<int>(index)});
        }
    }
    ConversionOnDiskResult result;
    result.report = core::ConversionRun(view, state, direction);
    for (const core::RenameFailure& failure : result.report.failures) {
        result.steps.push_back(failure.step);
    }
    result.entries = folder.entries();
    result.contents = sortedContents(folder);
    result.doneFiles = state.DoneFiles;
    result.progressCaption = view.progressCaption;
    return result;
}

}  // namespace testsupport
