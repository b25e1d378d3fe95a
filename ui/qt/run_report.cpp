/*
 * Wraps the core's failure-reason and run-report texts as QString, decoding them from UTF-8.
 */
#include "ui/qt/run_report.h"

namespace ui {

QString failureReason(const core::RenameFailure& failure) {
    return QString::fromStdString(core::failureReason(failure));
}

QString runReportText(const core::RunReport& report) {
    return QString::fromStdString(core::runReportText(report));
}

}  // namespace ui
