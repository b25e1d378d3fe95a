#include "core/run_report.h"

#include <algorithm>

#include "platform/error_reason.h"
#include "platform/folder_listing.h"

namespace core {
namespace {

std::string shown(const std::string& rawName) {
    return platform::displayName(rawName);
}

std::string stepPhrase(const RenameFailure& failure) {
    switch (failure.step) {
        case FailedStep::FirstRename:
            return "无法改为临时名称，文件名未变";
        case FailedStep::SecondRename:
            return "无法改为目标名称，已恢复原名";
        case FailedStep::PutBack:
            return "无法改为目标名称，也无法恢复原名，文件现名为“" +
                   shown("~" + failure.targetName) + "”";
        case FailedStep::MissingAfterReread:
            return "改名后在文件列表中找不到目标名称";
    }
    return "原因不明";
}

}  // namespace

std::string failureReason(const RenameFailure& failure) {
    std::string reason = stepPhrase(failure);
    if (failure.reason) {
        reason += "（" + platform::errorReason(failure.reason) + "）";
    }
    return reason;
}

std::string runReportText(const RunReport& report) {
    if (report.succeeded()) {
        return {};
    }
    const std::size_t total = report.failures.size();
    std::string text = "有 " + std::to_string(total) + " 个文件未能改名：";
    const std::size_t listed = std::min(total, kReportedFailures);
    for (std::size_t index = 0; index < listed; ++index) {
        const RenameFailure& failure = report.failures[index];
        text += "\n" + shown(failure.name) + " → " + shown(failure.targetName) + "：" +
                failureReason(failure);
    }
    if (total > listed) {
        text += "\n……另有 " + std::to_string(total - listed) + " 个文件未能改名，未逐一列出。";
    }
    return text;
}

std::string omittedFilesText(std::size_t omitted) {
    return "此文件夹中的文件超过 32767 个，列表只能显示前 32767 个；其余 " +
           std::to_string(omitted) + " 个文件不在列表中，也不会被转换。";
}

}  // namespace core
