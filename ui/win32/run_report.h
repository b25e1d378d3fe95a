#pragma once

#include <cstddef>
#include <string>

#include "core/conversion_run.h"

namespace ui::win32 {

// The text of the box after a run: the files that were not renamed and why, and, when the folder
// holds more files than the list shows, that those were not converted. Empty when there is
// nothing to tell.
std::string runReportText(const core::RunReport& report, std::size_t omittedFiles);
std::string omittedFilesText(std::size_t omittedFiles);

}  // namespace ui::win32
