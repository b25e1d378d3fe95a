#pragma once

#include <cstddef>
#include <string>

#include "core/conversion_run.h"

namespace core {

// At most this many failed files are named one by one in the report; a last line counts the rest.
inline constexpr std::size_t kReportedFailures = 20;

// The short Chinese phrase for what went wrong in one step of a file's conversion, followed by the
// reason of the error in brackets when there is one (UTF-8).
std::string failureReason(const RenameFailure& failure);

// The text shown after a run in which some selected files did not end under their target names:
// how many, then "原名 → 目标名：原因" for up to 20 of them, then a line for the rest. Names are
// shown as platform::displayName shows them. Empty when the run succeeded.
std::string runReportText(const RunReport& report);

// The note for a folder that holds more files than the list can show: how many were left out of
// the list and so are not converted.
std::string omittedFilesText(std::size_t omitted);

}  // namespace core
