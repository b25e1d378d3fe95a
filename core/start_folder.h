#pragma once

#include <optional>
#include <string>

#include "core/command_line.h"
#include "platform/start_folder.h"

namespace core {

// The start of either program on the folder its command line names: makes it the process's
// current folder before the main window is created, since the lists open on the current folder.
// Nothing when that worked or no folder was given; otherwise the message (Chinese, UTF-8) that
// says why the folder could not be opened and that the program opens on the current folder,
// which stays as it was.
std::optional<std::string> enterStartFolder(const StartCommand& command);

// The message box text for a folder that could not be opened (exposed for tests).
std::optional<std::string> startFolderMessage(const platform::FolderEntry& entry);

}  // namespace core
