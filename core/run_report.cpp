/*
 * Builds the Chinese text shown after a run from a RunReport, and the notice for files a folder
 * listing cannot show. runReportText adds its parts in a fixed order: a journal that could not be
 * written, a folder that did not answer, the file the run stopped at, failed renames split into
 * those not renamed and those unconfirmed, unlisted files, and a stop before the end. Names pass
 * through displayName, and at most kReportedFailures files are named across both failure groups
 * together.
 */
#include "core/run_report.h"

#include <algorithm>
#include <vector>

#include "platform/display_name.h"
#include "platform/error_reason.h"
#include "platform/folder_listing.h"

namespace core {
namespace {

// At most this many files are named one by one in the report; a last line counts the rest.
constexpr std::size_t kReportedFailures = 20;

std::string shown(const std::string& rawName) {
    return platform::displayName(rawName);
}

// For PutBack the phrase gives the "~" + target name, since that is the name the file now has; the
// return after the switch covers a step value outside the enumerators.
std::string stepPhrase(const RenameFailure& failure) {
    switch (failure.step) {
        case FailedStep::FirstRename:
            return "无法改为临时名称，文件名未变";
        case FailedStep::SecondRename:
            return "无法改为目标名称，已恢复原名";
        case FailedStep::PutBack:
            return "无法改为目标名称，也无法恢复原名，文件现名为“" +
                   shown("~" + failure.targetName) + "”";
        case FailedStep::MissingAfterRename:
            return "改名后在文件夹中找不到目标名称";
        case FailedStep::Unconfirmed:
            return "已改名，但之后无法读取文件夹，结果未能确认";
    }
    return "原因不明";
}

std::string listSize() {
    return std::to_string(kMaxFileEntries);
}

// A line break goes only between lines, so the text stays empty when nothing is added, and empty
// means there is nothing to tell.
void appendLine(std::string& text, const std::string& line) {
    if (!text.empty()) {
        text += '\n';
    }
    text += line;
}

// The short phrase for what went wrong with one file, followed by the Chinese reason of the error
// when there is one (platform::errorReason).
std::string failureReason(const RenameFailure& failure) {
    std::string reason = stepPhrase(failure);
    // The bracketed reason is added only when the error code is set.
    if (failure.reason) {
        reason += "（" + platform::errorReason(failure.reason) + "）";
    }
    return reason;
}

}  // namespace

std::string runReportText(const RunReport& report) {
    std::string text;
    if (report.journalError) {
        // With an empty folder path the sentence names no location.
        const std::string where =
            report.journalFolder.empty() ? "" : "（位于“" + shown(report.journalFolder) + "”）";
        appendLine(text, "无法写入本次转换的记录" + where + "：" +
                             platform::errorReason(report.journalError) + "。");
        appendLine(text,
                   "没有这份记录，转换一旦被意外中断，就无法找回停留在临时名称下的文件，"
                   "因此本次没有改动任何文件。");
    }
    if (report.folderNotAnswering) {
        appendLine(text, "文件夹没有应答（网络共享或磁盘可能已停止响应），本次没有改动任何文件。");
    }
    if (report.notAnswered) {
        appendLine(text, "转换停在“" + shown(report.notAnswered->name) +
                             "”：文件夹没有应答（网络共享或磁盘可能已停止响应）。");
        appendLine(text, "此文件可能仍用原名，也可能已改为“~" +
                             shown(report.notAnswered->targetName) + "”或“" +
                             shown(report.notAnswered->targetName) +
                             "”；下次启动时程序会检查并完成它。");
        // Here notReached counts the files after the one that did not answer; the stop message
        // further down uses the same field.
        if (report.notReached > 0) {
            appendLine(text, "其后选中的 " + std::to_string(report.notReached) +
                                 " 个文件未被转换，仍保持原名。");
        }
    }
    // The files that were not renamed first, then those renamed but not confirmed: the second
    // kind is not a failure to rename, and the heading says so.
    std::vector<const RenameFailure*> notRenamed;
    std::vector<const RenameFailure*> unconfirmed;
    for (const RenameFailure& failure : report.failures) {
        (failure.step == FailedStep::Unconfirmed ? unconfirmed : notRenamed).push_back(&failure);
    }
    // named is shared by both groups, so the limit is a total: 15 not renamed and 10 unconfirmed
    // list all 15, then 5 unconfirmed and a line for the other 5.
    std::size_t named = 0;
    const auto appendGroup = [&](const std::vector<const RenameFailure*>& group,
                                 const std::string& heading, const std::string& restLine) {
        if (group.empty()) {
            return;
        }
        appendLine(text, heading);
        std::size_t listed = 0;
        for (const RenameFailure* failure : group) {
            // Once the limit is reached, a later group still gets its heading and a rest line that
            // counts every one of its members.
            if (named == kReportedFailures) {
                break;
            }
            appendLine(text, shown(failure->name) + " → " + shown(failure->targetName) + "：" +
                                 failureReason(*failure));
            ++named;
            ++listed;
        }
        // listed counts only this group, so group.size() - listed is the number of its files that
        // were not named.
        if (group.size() > listed) {
            appendLine(text, "……另有 " + std::to_string(group.size() - listed) + restLine);
        }
    };
    appendGroup(notRenamed, "有 " + std::to_string(notRenamed.size()) + " 个文件未能改名：",
                " 个文件未能改名，未逐一列出。");
    appendGroup(unconfirmed,
                "有 " + std::to_string(unconfirmed.size()) +
                    " 个文件的改名已完成，但之后无法读取文件夹，结果未能确认：",
                " 个文件的结果未能确认，未逐一列出。");
    if (report.unlistedFiles > 0) {
        appendLine(text, "此文件夹中的文件多于列表最多能显示的 " + listSize() + " 个：另有 " +
                             std::to_string(report.unlistedFiles) + " 个文件未列出，未被转换。");
    }
    if (report.stopped) {
        appendLine(text, "转换在程序退出前中止：有 " + std::to_string(report.notReached) +
                             " 个选中的文件未处理，仍保持原名。");
    }
    return text;
}

std::string unlistedFilesNotice(std::size_t unlisted) {
    // Zero gives an empty notice, so the caller can skip showing one.
    if (unlisted == 0) {
        return {};
    }
    return "此文件夹中的文件多于列表最多能显示的 " + listSize() + " 个：另有 " +
           std::to_string(unlisted) + " 个文件未列出，转换时不会处理它们。";
}

}  // namespace core
