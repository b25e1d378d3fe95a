#pragma once

#include <optional>

namespace ui::win32 {

// The command line of the Windows program, before its main window is created: the one folder it
// names (in quotes or not, a drive-relative "D:" or "D:sub" too) becomes the current folder, on
// which the lists open. A folder that cannot be opened is told in a message box without owner, and
// the program opens on the current folder. "/?" shows the usage in a message box; then the program
// ends, with the exit code given back here. Nothing when the window is to open.
std::optional<int> enterStartFolder(const wchar_t* commandTail);

}  // namespace ui::win32
