#pragma once

#include <cstddef>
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

// The rows of mainForm().controls by position, in table order: a front end reaches the widget it
// built for a row without looking its name up. main_form.cpp checks each against the row's name
// when it compiles.
enum class MainControl : std::size_t {
    Frame1,
    SoftLink,
    Lbl_CopyRight,
    Lbl_Title0,
    Label4,
    Lbl_Title1,
    Command3,
    Command2,
    Picture1,
    Progress1,
    Lbl_ProcNum,
    ProgBorder,
    Check1,
    Command1_2,
    Command1_1,
    Command1_0,
    Drive1,
    Dir1,
    File1,
    Label2,
    Label3,
    Label1,
    Mess2,
    Mess1,
};

}  // namespace forms
