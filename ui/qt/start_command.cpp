/*
 * Reads the POSIX command line before Qt starts, printing help, version or a usage error itself
 * and setting the exit code. Later, once a message box can be shown, it enters the requested start
 * folder. readCommandLine must run first, because it cuts argc to 1 so that QApplication sees only
 * the program name.
 */
#include "ui/qt/start_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/start_folder.h"
#include "ui/qt/main_window.h"

namespace ui::qt {

namespace {

std::string programName(int argc, char** argv) {
    if (argc < 1 || argv[0] == nullptr) {
        // Without argv[0], the help and error texts use a fixed name.
        return "orvanta-filecase";
    }
    const std::string path = argv[0];
    const auto slash = path.rfind('/');
    // Only the last path part is kept, so "/usr/bin/x" gives "x"; a path with no slash stays
    // whole.
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

StartRequest readCommandLine(int& argc, char** argv) {
    // Every argument after argv[0] is copied before argc is cut below.
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    const std::string program = programName(argc, argv);
    argc = argc > 0 ? 1 : 0;

    StartRequest request{core::parsePosixArguments(arguments), std::nullopt};
    switch (request.command.action) {
        case core::StartAction::Open:
            break;
        case core::StartAction::Help:
            std::fputs(core::posixHelpText(program).c_str(), stdout);
            request.exitCode = 0;
            break;
        case core::StartAction::Version:
            std::fputs(core::posixVersionText(program).c_str(), stdout);
            request.exitCode = 0;
            break;
        case core::StartAction::UsageError:
            std::fputs(core::posixUsageErrorText(program, request.command.problem).c_str(), stderr);
            request.exitCode = 2;
            break;
    }
    std::fflush(stdout);
    return request;
}

void enterStartFolder(const StartRequest& request, const MessageBoxHook& messageBox) {
    if (const auto problem = core::enterStartFolder(request.command)) {
        messageBox(nullptr, Message{applicationTitle(), QString::fromStdString(*problem),
                                    QMessageBox::Warning});
    }
}

}  // namespace ui::qt
