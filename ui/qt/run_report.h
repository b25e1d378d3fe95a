#pragma once

#include <QString>

#include "core/conversion_run.h"
#include "core/run_report.h"

namespace ui {

// At most this many failed files are named one by one in the report; a last line counts the rest.
inline constexpr int kReportedFailures = static_cast<int>(core::kReportedFailures);

// The short Chinese phrase for what went wrong in one step of a file's conversion, followed by the
// system's own text for the error when there is one (core::failureReason).
QString failureReason(const core::RenameFailure& failure);

// The text of the box shown after a run that has something to tell (core::runReportText): the
// files that did not end under their target names, "原名 → 目标名：原因" for up to 20 of them, then
// a line for the rest; the files the list could not show; a stop before the end. Empty when there
// is nothing to tell.
QString runReportText(const core::RunReport& report);

}  // namespace ui
