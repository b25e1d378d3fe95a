#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace core {

// What the program's command line asks for. Both programs take one optional folder; the Linux one
// also answers --help and --version, the Windows one "/?".
enum class StartAction {
    Open,        // open the main window, on `folder` when one was given
    Help,        // show the usage and end
    Version,     // show the version and end
    UsageError,  // a wrong command line: say what was wrong and show the usage
};

struct StartCommand {
    StartAction action = StartAction::Open;
    // Open: the folder as given (raw bytes on Linux, WTF-8 on Windows); empty for none.
    std::string folder;
    // UsageError: what was wrong, in Chinese, one line without a full stop.
    std::string problem;

    bool operator==(const StartCommand&) const = default;
};

// The Linux program's arguments after its own name (Qt's options already taken out):
// [--help | -h | --version | [--] FOLDER]. "--" ends the options, so a folder may begin with "-".
StartCommand parsePosixArguments(const std::vector<std::string>& arguments);

// The Windows program's command line after its own name, as Windows hands it over (wWinMain's
// command line). The whole rest of the line is the one folder, in double quotes or not, so that
// `程序.exe C:\My Photos` opens "C:\My Photos"; a backslash before the closing quote stays a
// backslash ("D:\" stays D:\, unlike the C runtime's argument rules). "/?" asks for the usage.
StartCommand parseWindowsCommandTail(std::string_view tail);

// The texts of the Linux program's terminal: the help (usage and options), the version, and a
// usage error followed by where to find the help. `program` is the name the program was run by.
std::string posixHelpText(std::string_view program);
std::string posixVersionText(std::string_view program);
std::string posixUsageErrorText(std::string_view program, std::string_view problem);

// The Windows program's usage, as its "/?" message box shows it.
std::string windowsUsageText(std::string_view program);

}  // namespace core
