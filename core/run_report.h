#pragma once

#include <cstddef>
#include <string>

#include "core/conversion_run.h"

// The words the user reads about a run, in Chinese (UTF-8), the same for every front end. Names
// are shown as platform::displayName shows them.
namespace core {

// The text of the box shown after a run that has something to tell (RunReport::nothingToTell()
// is false): a journal that could not be written (and so nothing renamed), the files that did not
// end under their target names ("原名 → 目标名：原因", at most twenty, then a line for the rest),
// those whose result could not be confirmed, the files the list could not show, and a stop before
// the end. Empty when there is nothing to tell.
std::string runReportText(const RunReport& report);

// What the user is told when a folder is listed that holds more files than the list can show:
// `unlisted` files are left out of the list, and no run will convert them. Empty for 0.
std::string unlistedFilesNotice(std::size_t unlisted);

}  // namespace core
