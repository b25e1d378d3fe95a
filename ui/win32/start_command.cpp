/*
 * Turns the raw Windows command tail into a start action. Help and version show the usage and end
 * with code 0, a usage error shows the problem and the usage and ends with code 2, and an open
 * request changes the current folder and lets the main window open.
 */
#include "ui/win32/start_command.h"

#include <windows.h>

#include <string>

#include "core/command_line.h"
#include "core/start_folder.h"
#include "filecase_version.h"
#include "forms/main_form.h"
#include "platform/win32/wide_names.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

namespace {

void showStartMessage(const std::string& text, UINT icon) {
    MessageBoxW(nullptr, widen(text).c_str(), widen(forms::kProgramTitle).c_str(),
                icon | MB_OK | MB_SETFOREGROUND);
}

}  // namespace

std::optional<int> enterStartFolder(const wchar_t* commandTail) {
    // A null tail is parsed as an empty string.
    const core::StartCommand command =
        core::parseWindowsCommandTail(platform::win32::toWtf8(commandTail ? commandTail : L""));
    switch (command.action) {
        case core::StartAction::Help:
        case core::StartAction::Version:
            showStartMessage(core::windowsUsageText(filecase::kOriginalFilename),
                             MB_ICONINFORMATION);
            return 0;
        case core::StartAction::UsageError:
            showStartMessage(
                command.problem + "。\n\n" + core::windowsUsageText(filecase::kOriginalFilename),
                MB_ICONWARNING);
            return 2;
        case core::StartAction::Open:
            break;
    }
    // A folder that cannot be entered is only reported; the program still opens, so nothing is
    // returned.
    if (const auto problem = core::enterStartFolder(command)) {
        showStartMessage(*problem, MB_ICONWARNING);
    }
    return std::nullopt;
}

}  // namespace ui::win32
