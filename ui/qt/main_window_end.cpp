// The main window's start and end around conversion runs: the repair of interrupted runs at the
// start, the notice of files the list cannot show, and an orderly end on a request from outside.
#include <QCoreApplication>
#include <QSocketNotifier>

#include <system_error>

#include "core/run_journal.h"
#include "core/run_report.h"
#include "platform/run_journal_file.h"
#include "platform/termination_requests.h"
#include "ui/qt/file_list.h"
#include "ui/qt/main_window.h"

namespace ui {
namespace {

std::string journalFolderOf(const MainWindowServices& services) {
    if (!services.journalFolder.empty()) {
        return services.journalFolder;
    }
    std::error_code error;
    return platform::defaultJournalFolder(error);
}

}  // namespace

core::RunEnvironment MainWindow::runEnvironment() {
    core::RunEnvironment environment;
    environment.journalFolder = journalFolderOf(services_);
    environment.stopRequested = [this] { return endRequested_; };
    return environment;
}

void MainWindow::finishStartUp() {
    const std::string folder = journalFolderOf(services_);
    if (!folder.empty()) {
        const core::RepairReport repair = core::repairInterruptedRuns(folder);
        if (!repair.nothingToTell()) {
            if (!repair.files.empty()) {
                // The list was read before the repair: show the names as they are now.
                File1->reread();
            }
            services_.messageBox(
                this,
                Message{applicationTitle(), QString::fromStdString(core::repairReportText(repair)),
                        QMessageBox::Information});
        }
    }
    announceUnlistedFiles();
}

void MainWindow::announceUnlistedFiles() {
    const std::size_t unlisted = File1->unlistedCount();
    if (unlisted > 0) {
        services_.messageBox(
            this,
            Message{applicationTitle(), QString::fromStdString(core::unlistedFilesNotice(unlisted)),
                    QMessageBox::Information});
    }
}

void MainWindow::watchTerminationRequests() {
    if (platform::catchTerminationRequests()) {
        return;
    }
    const int descriptor = platform::terminationRequestDescriptor();
    if (descriptor < 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        platform::drainTerminationRequestDescriptor();
        requestEnd();
    });
}

void MainWindow::requestEnd() {
    endRequested_ = true;
    // During a run the run hears of it between two files and the click handler ends the program
    // once the run is over.
    if (closeAllowed()) {
        close();
        services_.endProcess();
    }
}

std::size_t MainWindow::unlistedFileCount() const {
    return File1->unlistedCount();
}

}  // namespace ui
