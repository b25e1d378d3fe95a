#pragma once

#include <QString>

#include "core/conversion_run.h"

namespace ui {

// At most this many failed files are named one by one in the report; a last line counts the rest.
inline constexpr int kReportedFailures = 20;

// The short Chinese phrase for what went wrong in one step of a file's conversion, followed by the
// system's own text for the error when there is one.
QString failureReason(const core::RenameFailure& failure);

// The text of the box shown after a run in which some selected files did not end under their
// target names: how many, then "原名 → 目标名：原因" for up to 20 of them, then a line for the
// rest. Names are shown as platform::displayName shows them. Empty when the run succeeded.
QString runReportText(const core::RunReport& report);

}  // namespace ui
