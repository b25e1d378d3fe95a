#pragma once

#include <string_view>

#include "filecase_version.h"
#include "forms/form.h"

namespace forms {

// The program's title: frmnew's caption, the banner titles and every message box's title. It is
// the product name of the version record (cmake/VersionRecord.cmake).
inline constexpr std::string_view kProgramTitle = filecase::kProductName;
// The designed caption of the version labels; the load handlers append the version.
inline constexpr std::string_view kVersionCaption = "版本：";
// The tool tip of everything that opens the maker's website.
inline constexpr std::string_view kWebsiteToolTip = "访问Pelmarch官方网站";

// frmnew, the main window.
const Window& mainForm();

}  // namespace forms
