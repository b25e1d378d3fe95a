/*
 * Turns the command line into a StartCommand and builds the texts that answer it. The Linux parser
 * walks the arguments in order and returns at the first help, version or unknown option, at a
 * second folder, or at an empty one; "--" makes every later argument a name. The Windows parser
 * takes the whole trimmed tail as one folder and drops one pair of double quotes. The text
 * builders join fixed strings with the program's name and the version constants.
 */
#include "core/command_line.h"

#include <cstddef>

#include "filecase_version.h"

namespace core {

namespace {

StartCommand usageError(std::string problem) {
    return StartCommand{StartAction::UsageError, {}, std::move(problem)};
}

// Only space and tab are trimmed from the Windows tail; any other character stays part of the
// folder.
bool isWindowsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

StartCommand parsePosixArguments(const std::vector<std::string>& arguments) {
    StartCommand command;
    // Once set, dash arguments and a further "--" are taken as folder names.
    bool optionsEnded = false;
    bool folderGiven = false;
    for (const std::string& argument : arguments) {
        if (!optionsEnded && argument == "--") {
            optionsEnded = true;
            continue;
        }
        // "-" alone is not an option; it is a name like any other.
        if (!optionsEnded && argument.size() > 1 && argument.front() == '-') {
            // Options still count after a folder: ["photos", "--help"] gives Help.
            if (argument == "--help" || argument == "-h") {
                return StartCommand{StartAction::Help, {}, {}};
            }
            if (argument == "--version") {
                return StartCommand{StartAction::Version, {}, {}};
            }
            return usageError("未知的选项“" + argument + "”");
        }
        // This is checked before emptiness, so ["a", ""] reports two folders rather than an empty
        // name.
        if (folderGiven) {
            return usageError("只能给出一个文件夹");
        }
        if (argument.empty()) {
            return usageError("文件夹的名称是空的");
        }
        command.folder = argument;
        folderGiven = true;
    }
    return command;
}

StartCommand parseWindowsCommandTail(std::string_view tail) {
    std::size_t begin = 0;
    std::size_t end = tail.size();
    while (begin < end && isWindowsBlank(tail[begin])) {
        ++begin;
    }
    while (end > begin && isWindowsBlank(tail[end - 1])) {
        --end;
    }
    std::string_view text = tail.substr(begin, end - begin);
    // Matched only as the whole trimmed tail, so "/? x" becomes a folder.
    if (text == "/?" || text == "-?") {
        return StartCommand{StartAction::Help, {}, {}};
    }
    if (!text.empty() && text.front() == '"') {
        const std::size_t closing = text.find('"', 1);
        // Text after the closing quote is refused: in `"C:\a" b` the quote sits at 5 of 8
        // characters. In `"D:\"` it sits at 4 of 5, the last position, so it passes.
        if (closing != std::string_view::npos && closing + 1 < text.size()) {
            return usageError("只能给出一个文件夹");
        }
        // A missing closing quote is forgiven: the rest of the line is the folder.
        text = text.substr(
            1, closing == std::string_view::npos ? std::string_view::npos : closing - 1);
        // A bare `""` or a lone `"` leaves nothing here; an unquoted empty tail instead opens with
        // no folder.
        if (text.empty()) {
            return usageError("文件夹的名称是空的");
        }
    }
    return StartCommand{StartAction::Open, std::string(text), {}};
}

std::string posixHelpText(std::string_view program) {
    const std::string name(program);
    return "用法：" + name + " [文件夹]\n" + std::string(filecase::kProductName) +
           "：把文件夹中选定文件的文件名转换为小写或大写。\n"
           "给出文件夹时在该文件夹中打开，否则在当前文件夹中打开。\n"
           "\n"
           "  -h, --help     显示本帮助并退出\n"
           "      --version  显示版本信息并退出\n"
           "\n"
           "Usage: " +
           name +
           " [FOLDER]\n"
           "Opens FOLDER (the current folder when none is given) to rename its files to lower or\n"
           "upper case.\n";
}

std::string posixVersionText(std::string_view program) {
    return std::string(program) + " " + std::to_string(filecase::kVersionMajor) + "." +
           std::to_string(filecase::kVersionMinor) + "." +
           std::to_string(filecase::kVersionRevision) + "\n" + filecase::kProductName + " " +
           filecase::kProductVersion + "\n" + filecase::kLegalCopyright + "\n";
}

std::string posixUsageErrorText(std::string_view program, std::string_view problem) {
    const std::string name(program);
    return name + "：" + std::string(problem) + "\n用法：" + name + " [文件夹]\n" + "请用“" + name +
           " --help”查看详细说明。\n";
}

std::string windowsUsageText(std::string_view program) {
    const std::string name(program);
    return "用法：" + name +
           " [文件夹]\n"
           "\n"
           "在给出的文件夹中打开；不给出时在当前文件夹中打开。文件夹可以加双引号，也可以不加，"
           "也可以只写驱动器（例如 D:）。\n"
           "\n"
           "例如：\n" +
           "    " + name + " \"D:\\我的照片\"\n" + "    " + name + " D:\\我的照片\n" + "    " +
           name + " D:\n";
}

}  // namespace core
