#include "core/main_window_presenter.h"

#include <system_error>
#include <utility>

#include "core/file_listing.h"
#include "core/folder_navigation.h"
#include "core/progress.h"
#include "core/run_journal.h"
#include "core/run_report.h"
#include "core/selection_tracking.h"
#include "core/version_label.h"
#include "forms/main_form.h"
#include "platform/display_name.h"
#include "platform/folder_listing.h"
#include "platform/paths.h"
#include "platform/run_journal_file.h"

namespace core {

using forms::MainControl;

std::string driveUnavailableText(std::string_view driveText) {
    return "驱动器(" + platform::driveTextForMessage(driveText) + ")无法访问。";
}

std::string folderNotAnsweringText(std::string_view folderPath) {
    return "文件夹“" + platform::displayName(folderPath) +
           "”没有应答（网络共享或磁盘可能已停止响应），现在无法列出其中的文件。";
}

std::string repairNotAnsweringText() {
    return "上次中断的转换尚未修复完：所在的文件夹没有应答（网络共享或磁盘可能已停止响应）。"
           "下次启动时将再次修复。";
}

namespace {

// A folder's files and subfolders, read in one call on the file-system thread; the errno of the
// failure to open it when it cannot be opened.
struct OpenedFolder {
    int openErrno = 0;
    platform::FolderEntries entries;
};

OpenedFolder openAndList(const std::string& folder) {
    OpenedFolder opened;
    opened.openErrno = platform::openFolderErrno(folder);
    if (opened.openErrno == 0) {
        std::error_code error;
        opened.entries = platform::listFolderEntries(folder, error);
    }
    return opened;
}

}  // namespace

MainWindowPresenter::MainWindowPresenter(MainWindowView& view,
                                         std::shared_ptr<platform::Volumes> volumes,
                                         std::string journalFolder)
    : view_(view), volumes_(std::move(volumes)), journalFolder_(std::move(journalFolder)) {
    if (!volumes_) {
        volumes_ = std::make_shared<platform::Volumes>();
    }
    if (journalFolder_.empty()) {
        journalFolder_ = platform::defaultJournalFolder(journalFolderError_);
    }
}

void MainWindowPresenter::load() {
    // The lists start on the process's current folder, as the platform's lists always did: no
    // handler runs for it, and a folder that cannot be read shows empty lists.
    folder_ = platform::normalizePath(platform::processCurrentFolder());
    volumes_->rememberFolder(folder_);
    view_.selectDriveOf(folder_);
    // A folder on a share that does not answer must not keep the window from appearing: after
    // the start's limit the lists show it empty, and the user is told once the window is up.
    std::optional<platform::FolderEntries> listed = fileSystemAccess().run(
        [folder = folder_] {
            std::error_code error;
            return platform::listFolderEntries(folder, error);
        },
        FileSystemAccess::kStartLimit);
    startFolderUnanswered_ = !listed;
    platform::FolderEntries entries = listed ? std::move(*listed) : platform::FolderEntries{};
    FolderRows shown = core::folderRows(folder_, entries.subfolders);
    rows_ = std::move(shown.rows);
    view_.showFolders(rows_, shown.currentRow);
    ShowFiles(view_, state_, std::move(entries.files), std::move(entries.fileIdentities));

    view_.setVersionCaption(ProgramVersionLabel(forms::kVersionCaption));
    state_.TotalFiles = 1;
    UpdateProgress(view_, state_, 0);
    view_.setEnabled(MainControl::Command1_1, false);
    view_.setEnabled(MainControl::Command1_0, false);
}

void MainWindowPresenter::finishStartUp() {
    if (startFolderUnanswered_) {
        view_.showMessage(MessageKind::Stop, folderNotAnsweringText(folder_));
    }
    if (!journalFolder_.empty() && !endRequested_) {
        // The journals name folders that may be on a share that no longer answers: the repair
        // runs on the file-system thread like every other call, with a rename's limit for each
        // journal's worth of work.
        const std::optional<RepairReport> repair = fileSystemAccess().run(
            [folder = journalFolder_] { return repairInterruptedRuns(folder); },
            FileSystemAccess::kRenameLimit);
        if (!repair) {
            if (!endRequested_) {
                view_.showMessage(MessageKind::Warning, repairNotAnsweringText());
            }
        } else if (!repair->nothingToTell()) {
            if (!repair->files.empty()) {
                // The list was read before the repair: show the names as they are now.
                RereadFiles(view_, state_, fileSystemAccess());
            }
            view_.showMessage(MessageKind::Information, repairReportText(*repair));
        }
    }
    if (!endRequested_) {
        tellUnlistedFiles();
    }
}

void MainWindowPresenter::Command1Click(int index) {
    if (index == 2) {
        // Unloading raises the close request, which passes: this button is disabled during a run.
        // The process then ends whatever became of it.
        endProgram();
        return;
    }
    if (index != 0 && index != 1) {
        return;
    }
    const CaseDirection direction = index == 0 ? CaseDirection::Lower : CaseDirection::Upper;
    const RunReport report = ConversionRun(view_, state_, direction, runEnvironment());
    if (endRequested_) {
        endProgram();
        return;
    }
    if (!report.nothingToTell()) {
        // A warning when a file did not end under its target name; only information when the
        // report just tells of files the list could not show.
        view_.showMessage(report.succeeded() ? MessageKind::Information : MessageKind::Warning,
                          runReportText(report));
    }
}

void MainWindowPresenter::Command2Click() {
    view_.showNetworkDriveDialog();
    // Whatever happened in the dialog (connected, cancelled or failed), list the drives now.
    volumes_->reread();
    if (view_.rereadDrives()) {
        Drive1Change();
    }
}

void MainWindowPresenter::Command3Click() {
    view_.showAboutWindow();
}

void MainWindowPresenter::Check1Click() {
    core::Check1Click(view_, state_);
}

void MainWindowPresenter::Drive1Change() {
    const int code = setDrive(view_.driveText());
    if (code != platform::kErrorDriveUnavailable || endRequested_) {
        // Success, or a failure that is not reported: the folder list keeps its folder. No box
        // on the way out either.
        return;
    }
    view_.showMessage(MessageKind::Stop, driveUnavailableText(view_.driveText()));
    // Back to the folder's drive; that change runs this handler again for the restored drive.
    // A close while the box was up has taken the window down: nothing is left to put back.
    if (!endRequested_ && view_.selectDriveOf(folder_)) {
        Drive1Change();
    }
}

void MainWindowPresenter::Dir1Open(std::size_t row) {
    if (row >= rows_.size()) {
        return;
    }
    const std::string path = rows_[row].path;
    if (openFolder(path) == platform::kErrorDriveUnavailable && !endRequested_) {
        // A folder on a drive that cannot be used, or that did not answer in time: said as for
        // a change of drive, and the lists stay where they are.
        const auto drive = volumes_->driveIndexForPath(path);
        view_.showMessage(
            MessageKind::Stop,
            drive ? driveUnavailableText(platform::Volumes::driveText(volumes_->drives()[*drive]))
                  : folderNotAnsweringText(path));
    }
}

void MainWindowPresenter::File1MouseUp() {
    core::File1MouseUp(view_, state_);
}

void MainWindowPresenter::File1KeyboardSelection() {
    core::File1KeyboardSelection(view_, state_);
}

void MainWindowPresenter::SoftLinkPress(MouseButton button) {
    if (button == MouseButton::Left) {
        view_.openMakerWebsite();
    }
}

int MainWindowPresenter::probeDrive(std::size_t driveIndex) {
    if (driveIndex >= volumes_->drives().size()) {
        return platform::kErrorDriveUnavailable;
    }
    // On a thread of its own, waited for at most the probe limit, the windows painting
    // meanwhile: a drive whose server is gone cannot hold the window.
    bool waited = false;
    const int code = volumes_->probe(driveIndex, [this, &waited] {
        waited = true;
        view_.waitForAnswer(true);
    });
    if (waited) {
        view_.waitForAnswer(false);
    }
    return code;
}

int MainWindowPresenter::openFolder(const std::string& folderPath) {
    if (!platform::isAbsolutePath(folderPath)) {
        return platform::kErrorPathNotFound;
    }
    const std::string target = platform::normalizePath(folderPath);
    if (platform::rootOf(target).empty()) {
        return platform::kErrorPathNotFound;
    }
    if (const auto drive = volumes_->driveIndexForPath(target)) {
        if (const int code = probeDrive(*drive); code != 0) {
            return code;
        }
    }
    // The folder is opened and read once for both lists, its subfolders for Dir1 and its files
    // for File1, on the file-system thread: a folder that does not answer in time counts as a
    // drive that cannot be used.
    std::optional<OpenedFolder> opened = fileSystemAccess().run(
        [target] { return openAndList(target); }, FileSystemAccess::kListingLimit);
    if (!opened) {
        return platform::kErrorDriveUnavailable;
    }
    if (const int code = platform::folderErrorCode(opened->openErrno); code != 0) {
        return code;
    }
    platform::FolderEntries entries = std::move(opened->entries);
    volumes_->rememberFolder(target);
    const bool changed = target != folder_;
    folder_ = target;
    FolderRows shown = core::folderRows(target, entries.subfolders);
    rows_ = std::move(shown.rows);
    view_.showFolders(rows_, shown.currentRow);
    if (changed) {
        folderChanged(std::move(entries));
    }
    return 0;
}

int MainWindowPresenter::setDrive(const std::string& driveText) {
    const auto drive = volumes_->driveIndexForText(driveText);
    if (!drive) {
        return platform::kErrorDriveUnavailable;
    }
    if (const int code = probeDrive(*drive); code != 0) {
        return code;
    }
    const std::optional<std::string> folder = fileSystemAccess().run(
        [remembered = volumes_->currentFolder(*drive),
         mountPoint = volumes_->drives()[*drive].mountPoint] {
            return folderToOpenOnDrive(remembered, mountPoint, [](const std::string& path) {
                return platform::openFolderErrno(path) == 0;
            });
        },
        FileSystemAccess::kListingLimit);
    if (!folder) {
        return platform::kErrorDriveUnavailable;
    }
    return openFolder(*folder);
}

// The change handler of Dir1: File1 on the new folder, the notice of files it cannot show, then
// Check1's click handler on the new entries.
void MainWindowPresenter::folderChanged(platform::FolderEntries entries) {
    ShowFiles(view_, state_, std::move(entries.files), std::move(entries.fileIdentities));
    tellUnlistedFiles();
    core::Check1Click(view_, state_);
}

void MainWindowPresenter::tellUnlistedFiles() {
    if (state_.UnlistedFiles > 0) {
        view_.showMessage(MessageKind::Information, unlistedFilesNotice(state_.UnlistedFiles));
    }
}

// A run disables Drive1 for its whole length.
bool MainWindowPresenter::runInProgress() const {
    return !view_.isEnabled(MainControl::Drive1);
}

bool MainWindowPresenter::closeRequested() {
    if (runInProgress()) {
        return false;
    }
    // The close may come while a notice of the start is on screen, from that box's own loop.
    endRequested_ = true;
    return true;
}

void MainWindowPresenter::requestEnd() {
    endRequested_ = true;
    // During a run the run hears of it between two files, and the click handler ends the
    // program once the run is over.
    if (!runInProgress()) {
        endProgram();
    }
}

bool MainWindowPresenter::sessionEnding() {
    if (!runInProgress()) {
        return true;
    }
    endRequested_ = true;
    return false;
}

void MainWindowPresenter::endProgram() {
    endRequested_ = true;
    view_.closeWindow();
    view_.endProcess();
}

FileSystemAccess MainWindowPresenter::fileSystemAccess() {
    FileSystemAccess access;
    access.thread = &fileSystemThread_;
    // Navigation waits like a drive's question: the window paints, the user's input waits, and
    // an end of the program asked meanwhile abandons the call.
    access.waiting.whileWaiting = [this] { view_.waitForAnswer(true); };
    access.waiting.giveUp = [this] { return endRequested_; };
    access.waitEnded = [this] { view_.waitForAnswer(false); };
    return access;
}

RunEnvironment MainWindowPresenter::runEnvironment() {
    RunEnvironment environment;
    environment.journalFolder = journalFolder_;
    environment.journalFolderError = journalFolderError_;
    environment.fileIdentities = state_.FileIdentities;
    environment.stopRequested = [this] { return endRequested_; };
    // A run's waits are its yields: the window paints and takes input (the run has disabled what
    // could start other work), and an end of the program abandons the call in hand.
    environment.fileSystem.thread = &fileSystemThread_;
    environment.fileSystem.waiting.whileWaiting = [this] { view_.yield(); };
    environment.fileSystem.waiting.giveUp = [this] { return endRequested_; };
    return environment;
}

}  // namespace core
