/*
 * Builds the text shown after a run from the core report, then adds the note on omitted files; the
 * blank line between them goes in only when both parts are present.
 */
#include "ui/win32/run_report.h"

#include "core/run_report.h"

namespace ui::win32 {

std::string runReportText(const core::RunReport& report, std::size_t omittedFiles) {
    std::string text = core::runReportText(report);
    if (omittedFiles != 0) {
        if (!text.empty()) {
            text += "\n\n";
        }
        text += core::omittedFilesText(omittedFiles);
    }
    return text;
}

std::string omittedFilesText(std::size_t omittedFiles) {
    return core::omittedFilesText(omittedFiles);
}

}  // namespace ui::win32
