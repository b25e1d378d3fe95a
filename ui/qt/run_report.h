#pragma once

#include <QString>

#include "core/conversion_run.h"
#include "core/run_report.h"

namespace ui {

// At most this many failed files are named one by one in the report; a last line counts the rest.
inline constexpr int kReportedFailures = static_cast<int>(core::kReportedFailures);

// The short Chinese phrase for what went wrong in one step of a file's conversion, followed by the
// Chinese reason of the error (the system's own text only where there is no phrase for it).
QString failureReason(const core::RenameFailure& failure);

// The text of the box shown after a run in which some selected files did not end under their
// target names: how many, then "原名 → 目标名：原因" for up to 20 of them, then a line for the
// rest. The same text as the Windows program's (core::runReportText). Empty when the run
// succeeded.
QString runReportText(const core::RunReport& report);

}  // namespace ui
