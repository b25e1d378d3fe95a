#pragma once

#include <optional>

#include "core/command_line.h"
#include "ui/qt/message_box.h"

namespace ui::qt {

// The command line of the Linux program, read before QApplication exists, so that --help and
// --version work without a display. --help and --version print to standard output and give exit
// code 0; a wrong command line prints what was wrong and the usage to standard error and gives 2.
// Otherwise `exitCode` is empty and `command` says which folder to open.
//
// The program's own parser owns the whole line: argc becomes 1, so Qt takes no options from it
// (a folder named like one of Qt's options stays a folder); Qt's environment variables
// (QT_QPA_PLATFORM, ...) still work.
struct StartRequest {
    core::StartCommand command;
    std::optional<int> exitCode;
};
StartRequest readCommandLine(int& argc, char** argv);

// After QApplication exists and before the main window: makes the folder of the command line the
// current folder, or tells in a message box (no owner; the window does not exist yet) why it
// cannot, the program then opening on the current folder. `messageBox`: how the message is shown
// (a test records it).
void enterStartFolder(const StartRequest& request,
                      const MessageBoxHook& messageBox = defaultMessageBox());

}  // namespace ui::qt
