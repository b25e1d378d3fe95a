/*
 * Checks start-up parsing for POSIX argument lists and Windows command tails, and the help,
 * version and usage-error texts. Each table row holds a description, the input and the expected
 * StartCommand. The description becomes the test's name through alphanumericName.
 */
#include "core/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "filecase_version.h"
#include "support/param_name.h"

namespace {

using core::StartAction;
using core::StartCommand;

// An Open command carries the folder and no error text.
StartCommand open(std::string folder) {
    return StartCommand{StartAction::Open, std::move(folder), {}};
}
// A UsageError carries only the message.
StartCommand problem(std::string text) {
    return StartCommand{StartAction::UsageError, {}, std::move(text)};
}
// Help and Version carry neither a folder nor a message.
const StartCommand kHelp{StartAction::Help, {}, {}};
const StartCommand kVersion{StartAction::Version, {}, {}};

struct PosixCase {
    const char* what;
    std::vector<std::string> arguments;
    StartCommand expected;
};

class PosixArgumentsTest : public ::testing::TestWithParam<PosixCase> {};

TEST_P(PosixArgumentsTest, Parses) {
    EXPECT_EQ(core::parsePosixArguments(GetParam().arguments), GetParam().expected);
}

// No arguments open the empty folder name, but an explicit empty argument is an error. An option
// wins even after a folder, and "--" makes the next word a name.
INSTANTIATE_TEST_SUITE_P(
    Lines, PosixArgumentsTest,
    ::testing::Values(PosixCase{"nothing opens the current folder", {}, open("")},
                      PosixCase{"a folder", {"/home/user/Photos"}, open("/home/user/Photos")},
                      PosixCase{"a relative folder", {"sub/dir"}, open("sub/dir")},
                      PosixCase{"a folder with spaces", {"My Photos"}, open("My Photos")},
                      // Names are bytes: invalid UTF-8 passes through untouched.
                      PosixCase{"raw bytes", {"caf\xE9"}, open("caf\xE9")},
                      PosixCase{"a lone dash is a name", {"-"}, open("-")},
                      PosixCase{"help", {"--help"}, kHelp}, PosixCase{"short help", {"-h"}, kHelp},
                      PosixCase{"version", {"--version"}, kVersion},
                      PosixCase{"help wins over a folder", {"/tmp", "--help"}, kHelp},
                      PosixCase{"dash dash ends the options", {"--", "--help"}, open("--help")},
                      PosixCase{"dash dash before a folder", {"--", "/tmp"}, open("/tmp")},
                      PosixCase{"unknown long option", {"--bogus"}, problem("未知的选项“--bogus”")},
                      PosixCase{"unknown short option", {"-x", "/tmp"}, problem("未知的选项“-x”")},
                      PosixCase{"two folders", {"/tmp", "/home"}, problem("只能给出一个文件夹")},
                      PosixCase{"an empty name", {""}, problem("文件夹的名称是空的")}),
    [](const auto& row) { return testsupport::alphanumericName(row.param.what); });

struct WindowsCase {
    const char* what;
    const char* tail;
    StartCommand expected;
};

class WindowsCommandTailTest : public ::testing::TestWithParam<WindowsCase> {};

// The whole tail comes as one string, so blanks, quotes and a missing closing quote are handled by
// the parser, not split beforehand.
TEST_P(WindowsCommandTailTest, Parses) {
    EXPECT_EQ(core::parseWindowsCommandTail(GetParam().tail), GetParam().expected);
}

// Unquoted spaces stay inside a single folder name, while two quoted names are an error. Empty
// quotes are an error, while an empty tail opens the empty name.
INSTANTIATE_TEST_SUITE_P(
    Lines, WindowsCommandTailTest,
    ::testing::Values(
        WindowsCase{"nothing", "", open("")}, WindowsCase{"only blanks", "  \t ", open("")},
        WindowsCase{"a folder", "C:\\Photos", open("C:\\Photos")},
        WindowsCase{"blanks around", "  C:\\Photos\t ", open("C:\\Photos")},
        WindowsCase{"quoted", "\"C:\\My Photos\"", open("C:\\My Photos")},
        WindowsCase{"spaces without quotes", "C:\\My Photos", open("C:\\My Photos")},
        // Explorer's "%1" for a drive: the backslash before the quote is no escape here.
        WindowsCase{"a quoted drive root", "\"D:\\\"", open("D:\\")},
        WindowsCase{"a drive alone", "D:", open("D:")},
        WindowsCase{"drive relative", "D:sub", open("D:sub")},
        WindowsCase{"unclosed quote", "\"C:\\My Photos", open("C:\\My Photos")},
        WindowsCase{"Chinese", "\"D:\\照片\"", open("D:\\照片")},
        WindowsCase{"a network folder", "\\\\server\\share\\dir", open("\\\\server\\share\\dir")},
        WindowsCase{"usage", "/?", kHelp}, WindowsCase{"usage with a dash", " -? ", kHelp},
        WindowsCase{"two quoted folders", "\"C:\\a\" \"C:\\b\"", problem("只能给出一个文件夹")},
        WindowsCase{"empty quotes", "\"\"", problem("文件夹的名称是空的")}),
    [](const auto& row) { return testsupport::alphanumericName(row.param.what); });

// Only substrings are checked, so the wording around them may change.
TEST(CommandLineTexts, HelpNamesTheProgramTheArgumentAndBothOptions) {
    const std::string help = core::posixHelpText("orvanta-filecase");
    EXPECT_NE(help.find("用法：orvanta-filecase [文件夹]"), std::string::npos) << help;
    EXPECT_NE(help.find("--help"), std::string::npos);
    EXPECT_NE(help.find("--version"), std::string::npos);
}

TEST(CommandLineTexts, VersionCarriesThePackageAndTheLabelVersion) {
    const std::string version = core::posixVersionText("orvanta-filecase");
    const std::string numbers = std::to_string(filecase::kVersionMajor) + "." +
                                std::to_string(filecase::kVersionMinor) + "." +
                                std::to_string(filecase::kVersionRevision);
    // The text must start with the program name, major.minor.revision and a newline; the product
    // version may appear anywhere after that.
    EXPECT_EQ(version.rfind("orvanta-filecase " + numbers + "\n", 0), 0U) << version;
    EXPECT_NE(version.find(filecase::kProductVersion), std::string::npos);
}

TEST(CommandLineTexts, UsageErrorSaysWhatAndWhereTheHelpIs) {
    // The exact text: the message prefixed by the program name, then the usage line, then where to
    // find help.
    EXPECT_EQ(core::posixUsageErrorText("prog", "未知的选项“-x”"),
              "prog：未知的选项“-x”\n用法：prog [文件夹]\n请用“prog --help”查看详细说明。\n");
}

TEST(CommandLineTexts, WindowsUsageShowsQuotedAndDriveForms) {
    const std::string usage = core::windowsUsageText("orvanta-filecase.exe");
    // Usage must begin with the usage line and show both a quoted drive root and a bare drive.
    EXPECT_EQ(usage.rfind("用法：orvanta-filecase.exe [文件夹]", 0), 0U) << usage;
    EXPECT_NE(usage.find("orvanta-filecase.exe \"D:\\"), std::string::npos);
    EXPECT_NE(usage.find("orvanta-filecase.exe D:\n"), std::string::npos);
}

}  // namespace
