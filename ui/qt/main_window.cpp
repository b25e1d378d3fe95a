#include "ui/qt/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSessionManager>

#include <cstdint>

#include "core/conversion_run.h"
#include "core/progress.h"
#include "core/selection_tracking.h"
#include "core/version_label.h"
#include "forms/main_form.h"
#include "platform/folder_listing.h"
#include "platform/network_drive.h"
#include "platform/paths.h"
#include "ui/qt/about_window.h"
#include "ui/qt/banner.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list.h"
#include "ui/qt/folder_list.h"
#include "ui/qt/network_drive_dialog.h"
#include "ui/qt/progress_meter.h"
#include "ui/qt/run_report.h"

namespace ui {
namespace {

// The drive text as the unavailable-drive message shows it (the platform's rule).
QString driveTextForMessage(const QString& driveText) {
    return QString::fromStdString(platform::driveTextForMessage(driveText.toStdString()));
}

}  // namespace

QString applicationTitle() {
    return QString::fromUtf8(forms::kProgramTitle.data(),
                             static_cast<qsizetype>(forms::kProgramTitle.size()));
}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent), services_(std::move(services)) {
    if (!services_.volumes) {
        services_.volumes = std::make_shared<platform::Volumes>();
    }
    if (!services_.openWebsite) {
        services_.openWebsite = defaultWebsiteOpener();
    }
    if (!services_.messageBox) {
        services_.messageBox = defaultMessageBox();
    }
    if (!services_.mapNetworkDrive) {
        services_.mapNetworkDrive = [](QWidget* owner) {
            // The system's own dialog where there is one; otherwise ours, through GVfs.
            if (!platform::showSystemNetworkDriveDialog(
                    static_cast<std::uintptr_t>(owner->winId()))) {
                NetworkDriveDialog::showModal(owner, platform::defaultMounterCommand());
            }
        };
    }
    if (!services_.showAbout) {
        // The about window's link opens the website the same way the banner does.
        services_.showAbout = [this](QWidget* owner) {
            AboutWindow::showModal(owner, services_.openWebsite);
        };
    }
    if (!services_.endProcess) {
        services_.endProcess = [] { QCoreApplication::exit(0); };
    }

    buildControls();
    connectHandlers();
    load();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    // The kinds that need more than the table gives: the banner's handler, the meter, and the
    // lists over the volumes.
    const auto make = [this](const forms::Control& control, QWidget* container) -> QWidget* {
        switch (control.kind) {
            case forms::ControlKind::ImageArea:
                return new SoftLinkArea(
                    [this] {
                        if (services_.openWebsite) {
                            services_.openWebsite();
                        }
                    },
                    container);
            case forms::ControlKind::PictureBox:
                return new ProgressMeter(container);
            case forms::ControlKind::DriveList:
                return new DriveList(services_.volumes, container);
            case forms::ControlKind::FolderList:
                return new FolderList(services_.volumes, container);
            default:
                return nullptr;
        }
    };
    const FormWidgets built = buildForm(*this, forms::mainForm(), make);

    using C = forms::MainControl;
    Frame1 = built.get<QFrame>(C::Frame1);
    SoftLink = built.get<SoftLinkArea>(C::SoftLink);
    Lbl_CopyRight = built.get<FormLabel>(C::Lbl_CopyRight);
    Lbl_Title = {built.get<FormLabel>(C::Lbl_Title0), built.get<FormLabel>(C::Lbl_Title1)};
    Label4 = built.get<FormLabel>(C::Label4);
    Command3 = built.get<QPushButton>(C::Command3);
    Command2 = built.get<QPushButton>(C::Command2);
    Picture1 = built.get<ProgressMeter>(C::Picture1);
    Progress1 = built.get<Shape>(C::Progress1);
    Lbl_ProcNum = built.get<FormLabel>(C::Lbl_ProcNum);
    ProgBorder = built.get<Shape>(C::ProgBorder);
    Check1 = built.get<QCheckBox>(C::Check1);
    Command1 = {built.get<QPushButton>(C::Command1_0), built.get<QPushButton>(C::Command1_1),
                built.get<QPushButton>(C::Command1_2)};
    Drive1 = built.get<DriveList>(C::Drive1);
    Dir1 = built.get<FolderList>(C::Dir1);
    File1 = built.get<FileList>(C::File1);
    Label2 = built.get<FormLabel>(C::Label2);
    Label3 = built.get<FormLabel>(C::Label3);
    Label1 = built.get<FormLabel>(C::Label1);
    Mess2 = built.get<FormLabel>(C::Mess2);
    Mess1 = built.get<FormLabel>(C::Mess1);
    Picture1->attach(Progress1, Lbl_ProcNum, ProgBorder);
}

void MainWindow::connectHandlers() {
    for (std::size_t index = 0; index < Command1.size(); ++index) {
        connect(Command1[index], &QPushButton::clicked, this,
                [this, index] { Command1Click(static_cast<int>(index)); });
    }
    connect(Command2, &QPushButton::clicked, this, &MainWindow::onMapNetworkDrive);
    connect(Command3, &QPushButton::clicked, this, [this] { services_.showAbout(this); });
    // `clicked` comes only from the user (mouse or keyboard); for a value set by the program
    // core/ runs the click handler itself.
    connect(Check1, &QCheckBox::clicked, this, &MainWindow::onCheck1Click);
    connect(File1, &FileList::mouseReleased, this,
            [this](Qt::MouseButton) { core::File1MouseUp(*this, state_); });
    // The list announces only the changes a key made, never those of the program.
    connect(File1, &FileList::selectionChangedByKeys, this,
            [this] { core::File1KeyboardSelection(*this, state_); });
    connect(Dir1, &FolderList::pathChanged, this, &MainWindow::onFolderChanged);
    connect(Drive1, &DriveList::driveChanged, this, &MainWindow::onDriveChanged);
    // The session's end (shutdown or logout) does not wait for a run: the run stops after the
    // file in hand, and the program ends. Without a run the session closes the window as usual.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) {
        if (!closeAllowed()) {
            requestEnd();
        }
    });
    connect(qGuiApp, &QCoreApplication::aboutToQuit, this, [this] { endRequested_ = true; });
}

// The load handler, before the window is first shown.
void MainWindow::load() {
    Label4->setCaption(QString::fromStdString(core::ProgramVersionLabel(forms::kVersionCaption)));
    state_.TotalFiles = 1;
    core::UpdateProgress(*this, state_, 0);
    setEnabled(core::Control::Command1_1, false);
    setEnabled(core::Control::Command1_0, false);
}

bool MainWindow::closeAllowed() const {
    return Drive1->isEnabled();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (closeAllowed()) {
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::Command1Click(int index) {
    if (index == 2) {
        // Unloading raises the close request, which passes: this button is disabled during a run.
        // The process then ends whatever became of it.
        close();
        services_.endProcess();
        return;
    }
    const core::CaseDirection direction =
        index == 0 ? core::CaseDirection::Lower : core::CaseDirection::Upper;
    const core::RunReport report = core::ConversionRun(*this, state_, direction, runEnvironment());
    if (endRequested_) {
        close();
        services_.endProcess();
        return;
    }
    if (!report.nothingToTell()) {
        services_.messageBox(
            this, Message{applicationTitle(), ui::runReportText(report), QMessageBox::Warning});
    }
}

void MainWindow::onDriveChanged() {
    const int code = Dir1->setDrive(Drive1->driveText());
    if (code != platform::kErrorDriveUnavailable) {
        // Success, or a failure that is not reported: the folder list keeps its folder.
        return;
    }
    const QString text = QStringLiteral("驱动器(") +
                         driveTextForMessage(Drive1->driveDisplayText()) +
                         QStringLiteral(")无法访问。");
    services_.messageBox(this, Message{applicationTitle(), text, QMessageBox::Critical});
    // Back to the folder's drive; that change runs this handler again for the restored drive.
    Drive1->setDriveFromPath(Dir1->path());
}

void MainWindow::onFolderChanged() {
    File1->setPath(Dir1->path());
    announceUnlistedFiles();
    core::Check1Click(*this, state_);
}

void MainWindow::onMapNetworkDrive() {
    services_.mapNetworkDrive(this);
    // Whatever happened in the dialog, list the drives that exist now.
    Drive1->reread();
}

void MainWindow::onCheck1Click() {
    core::Check1Click(*this, state_);
}

QWidget* MainWindow::controlWidget(core::Control control) const {
    switch (control) {
        case core::Control::Drive1:
            return Drive1;
        case core::Control::Dir1:
            return Dir1;
        case core::Control::File1:
            return File1;
        case core::Control::Command1_0:
            return Command1[0];
        case core::Control::Command1_1:
            return Command1[1];
        case core::Control::Command1_2:
            return Command1[2];
        case core::Control::Command2:
            return Command2;
        case core::Control::Command3:
            return Command3;
        case core::Control::Check1:
            return Check1;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// core::MainWindowView

std::int16_t MainWindow::fileCount() const {
    return File1->count();
}

const std::string& MainWindow::fileName(std::int16_t index) const {
    return File1->name(index);
}

bool MainWindow::isFileSelected(std::int16_t index) const {
    return File1->isSelected(index);
}

void MainWindow::setFileSelected(std::int16_t index, bool selected) {
    File1->setSelected(index, selected);
}

void MainWindow::rereadFiles() {
    File1->reread();
}

std::string MainWindow::folderPath() const {
    return Dir1->path();
}

int MainWindow::check1Value() const {
    switch (Check1->checkState()) {
        case Qt::Checked:
            return core::kTicked;
        case Qt::PartiallyChecked:
            return core::kGreyed;
        case Qt::Unchecked:
            break;
    }
    return core::kUnticked;
}

bool MainWindow::setCheck1Value(int value) {
    if (value == check1Value()) {
        return false;
    }
    // The box has a greyed state only while it shows it, so a click of the user only ever ticks
    // or unticks it.
    Check1->setTristate(value == core::kGreyed);
    Check1->setCheckState(value == core::kTicked   ? Qt::Checked
                          : value == core::kGreyed ? Qt::PartiallyChecked
                                                   : Qt::Unchecked);
    return true;
}

void MainWindow::setEnabled(core::Control control, bool enabled) {
    if (QWidget* widget = controlWidget(control)) {
        widget->setEnabled(enabled);
    }
}

void MainWindow::setSelectedCountCaption(const std::string& text) {
    Mess2->setCaption(QString::fromStdString(text));
}

double MainWindow::progressBorderWidth() const {
    return Picture1->borderWidthTwips();
}

void MainWindow::setProgressBarWidth(float widthTwips) {
    Picture1->setBarWidthTwips(widthTwips);
}

void MainWindow::setProgressCaption(const std::string& text) {
    // A run sets the caption after every entry, but it changes at most a hundred times: only a
    // new text is converted for the label.
    if (text == progressCaption_) {
        return;
    }
    progressCaption_ = text;
    Picture1->setCaption(QString::fromStdString(text));
}

void MainWindow::repaintProgressLabel() {
    Label1->repaint();
}

// Runs the pending window events, but at most about once a millisecond: a loop over 32,767
// entries calls this once per entry, and between two rounds of the event loop it costs one read of
// the monotonic clock. The first call after a pause always runs the events.
void MainWindow::yield() {
    const auto now = std::chrono::steady_clock::now();
    if (eventRounds_ != 0 && now - lastEventRound_ < yieldInterval_) {
        return;
    }
    ++eventRounds_;
    Picture1->paintIfDue();
    QCoreApplication::processEvents();
    lastEventRound_ = std::chrono::steady_clock::now();
}

}  // namespace ui
