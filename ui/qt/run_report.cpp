#include "ui/qt/run_report.h"

#include <QStringList>

#include <algorithm>

#include "platform/folder_listing.h"

namespace ui {
namespace {

QString shown(const std::string& rawName) {
    return QString::fromStdString(platform::displayName(rawName));
}

QString stepPhrase(const core::RenameFailure& failure) {
    switch (failure.step) {
        case core::FailedStep::FirstRename:
            return QStringLiteral("无法改为临时名称，文件名未变");
        case core::FailedStep::SecondRename:
            return QStringLiteral("无法改为目标名称，已恢复原名");
        case core::FailedStep::PutBack:
            return QStringLiteral("无法改为目标名称，也无法恢复原名，文件现名为“%1”")
                .arg(shown("~" + failure.targetName));
        case core::FailedStep::MissingAfterReread:
            return QStringLiteral("改名后在文件列表中找不到目标名称");
    }
    return QStringLiteral("原因不明");
}

}  // namespace

QString failureReason(const core::RenameFailure& failure) {
    QString reason = stepPhrase(failure);
    if (failure.reason) {
        reason += QStringLiteral("（%1）").arg(QString::fromStdString(failure.reason.message()));
    }
    return reason;
}

QString runReportText(const core::RunReport& report) {
    if (report.succeeded()) {
        return {};
    }
    const auto total = static_cast<qsizetype>(report.failures.size());
    QStringList lines;
    lines << QStringLiteral("有 %1 个文件未能改名：").arg(total);
    const qsizetype listed = std::min<qsizetype>(total, kReportedFailures);
    for (qsizetype index = 0; index < listed; ++index) {
        const core::RenameFailure& failure = report.failures[static_cast<std::size_t>(index)];
        lines << QStringLiteral("%1 → %2：%3")
                     .arg(shown(failure.name), shown(failure.targetName), failureReason(failure));
    }
    if (total > listed) {
        lines << QStringLiteral("……另有 %1 个文件未能改名，未逐一列出。").arg(total - listed);
    }
    return lines.join(QLatin1Char('\n'));
}

}  // namespace ui
