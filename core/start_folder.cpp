#include "core/start_folder.h"

#include <chrono>

#include "platform/error_reason.h"

namespace core {

namespace {

// As long as the drive list waits for a drive: a folder on a server that stopped answering is
// given up on, and the window opens on the current folder instead of never.
constexpr std::chrono::milliseconds kStartFolderLimit{2000};

constexpr char kOpensCurrentFolder[] = "\n\n程序将在当前文件夹中打开。";

}  // namespace

std::optional<std::string> startFolderMessage(const platform::FolderEntry& entry) {
    const std::string folder = "“" + entry.shownFolder + "”";
    std::string text;
    switch (entry.result) {
        case platform::FolderEntryResult::Entered:
            return std::nullopt;
        case platform::FolderEntryResult::NotFound:
            text = "找不到文件夹" + folder + "。";
            break;
        case platform::FolderEntryResult::NotAFolder:
            text = folder + "不是文件夹。";
            break;
        case platform::FolderEntryResult::Unreadable: {
            const std::string reason = platform::errorReason(entry.error);
            text = "无法读取文件夹" + folder + (reason.empty() ? "" : "：" + reason) + "。";
            break;
        }
        case platform::FolderEntryResult::NoAnswer:
            text = "文件夹" + folder + "没有响应。";
            break;
    }
    return text + kOpensCurrentFolder;
}

std::optional<std::string> enterStartFolder(const StartCommand& command) {
    if (command.action != StartAction::Open || command.folder.empty()) {
        return std::nullopt;
    }
    return startFolderMessage(platform::enterFolder(command.folder, kStartFolderLimit));
}

}  // namespace core
