#include "ui/qt/run_report.h"

namespace ui {

QString failureReason(const core::RenameFailure& failure) {
    return QString::fromStdString(core::FailureReasonText(failure));
}

QString runReportText(const core::RunReport& report) {
    return QString::fromStdString(core::RunReportText(report));
}

}  // namespace ui
