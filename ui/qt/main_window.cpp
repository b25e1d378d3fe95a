#include "ui/qt/main_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPushButton>
#include <QSessionManager>
#include <QSocketNotifier>

#include <cstdint>

#include "forms/main_form.h"
#include "platform/network_drive_dialog.h"
#include "platform/network_mount.h"
#include "platform/termination_requests.h"
#include "ui/qt/about_window.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/file_list.h"
#include "ui/qt/folder_list.h"
#include "ui/qt/mouse_buttons.h"
#include "ui/qt/network_drive_dialog.h"
#include "ui/qt/progress_meter.h"
#include "ui/qt/soft_link_area.h"

namespace ui::qt {
namespace {

using forms::MainControl;

// The real services wherever the caller left one empty.
MainWindowServices withDefaults(MainWindowServices services) {
    if (!services.volumes) {
        services.volumes = std::make_shared<platform::Volumes>();
    }
    if (!services.openWebsite) {
        services.openWebsite = defaultWebsiteOpener();
    }
    if (!services.messageBox) {
        services.messageBox = defaultMessageBox();
    }
    if (!services.mapNetworkDrive) {
        services.mapNetworkDrive = [](QWidget* owner) {
            // The system's own dialog where there is one; otherwise ours, through GVfs.
            if (!platform::showSystemNetworkDriveDialog(
                    static_cast<std::uintptr_t>(owner->winId()))) {
                NetworkDriveDialog::showModal(owner, platform::defaultMounterCommand());
            }
        };
    }
    if (!services.showAbout) {
        // The about window's link opens the website the same way the banner does.
        services.showAbout = [opener = services.openWebsite](QWidget* owner) {
            AboutWindow::showModal(owner, opener);
        };
    }
    if (!services.endProcess) {
        services.endProcess = [] { QCoreApplication::exit(0); };
    }
    return services;
}

QMessageBox::Icon iconOf(core::MessageKind kind) {
    switch (kind) {
        case core::MessageKind::Warning:
            return QMessageBox::Warning;
        case core::MessageKind::Stop:
            return QMessageBox::Critical;
        case core::MessageKind::Information:
            break;
    }
    return QMessageBox::Information;
}

}  // namespace

QString applicationTitle() {
    return QString::fromUtf8(forms::kProgramTitle.data(),
                             static_cast<qsizetype>(forms::kProgramTitle.size()));
}

MainWindow::MainWindow(MainWindowServices services, QWidget* parent)
    : QWidget(parent),
      services_(withDefaults(std::move(services))),
      presenter_(*this, services_.volumes, services_.journalFolder) {
    buildControls();
    connectHandlers();
    presenter_.load();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildControls() {
    // The kinds that need more than the table gives: the banner, the meter, and the drive list
    // over the shared volumes.
    const auto make = [this](const forms::Control& control, QWidget* container) -> QWidget* {
        switch (control.kind) {
            case forms::ControlKind::ImageArea:
                return new SoftLinkArea(container);
            case forms::ControlKind::PictureBox:
                return new ProgressMeter(container);
            case forms::ControlKind::DriveList:
                return new DriveList(presenter_.volumes(), container);
            case forms::ControlKind::FolderList:
                return new FolderList(container);
            default:
                return nullptr;
        }
    };
    const FormWidgets built = buildForm(*this, forms::mainForm(), make);
    controls_ = built.all();

    using C = MainControl;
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

// Every event the window handles becomes one call of its presenter.
void MainWindow::connectHandlers() {
    for (std::size_t index = 0; index < Command1.size(); ++index) {
        connect(Command1[index], &QPushButton::clicked, this,
                [this, index] { presenter_.Command1Click(static_cast<int>(index)); });
    }
    connect(Command2, &QPushButton::clicked, this, [this] { presenter_.Command2Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { presenter_.Command3Click(); });
    // `clicked` comes only from the user (mouse or keyboard); for a value set by the program
    // core/ runs the click handler itself.
    connect(Check1, &QCheckBox::clicked, this, [this] { presenter_.Check1Click(); });
    connect(File1, &FileList::mouseReleased, this,
            [this](Qt::MouseButton) { presenter_.File1MouseUp(); });
    // The list announces only the changes a key made, never those of the program.
    connect(File1, &FileList::selectionChangedByKeys, this,
            [this] { presenter_.File1KeyboardSelection(); });
    connect(Dir1, &FolderList::rowOpened, this,
            [this](std::size_t row) { presenter_.Dir1Open(row); });
    connect(Drive1, &DriveList::driveChosen, this, [this] { presenter_.Drive1Change(); });
    connect(SoftLink, &SoftLinkArea::pressed, this,
            [this](Qt::MouseButton button) { presenter_.SoftLinkPress(mouseButtonOf(button)); });
    // The session's end (shutdown or logout): outside a run the session closes the window as
    // usual; during a run the run stops after the file in hand and the program ends.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager&) { presenter_.sessionEnding(); });
}

void MainWindow::finishStartUp() {
    presenter_.finishStartUp();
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
        presenter_.requestEnd();
    });
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (presenter_.closeRequested()) {
        event->accept();
    } else {
        event->ignore();
    }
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

void MainWindow::showFiles(std::vector<platform::RawName> names) {
    // The same folder read again keeps the user's place in the list; another folder starts at
    // its top.
    const std::string& folder = Dir1->path();
    const bool sameFolder = folder == filesFolder_;
    filesFolder_ = folder;
    File1->showNames(std::move(names),
                     sameFolder ? FileList::CurrentRow::Kept : FileList::CurrentRow::AtTop);
}

void MainWindow::showFolders(const std::vector<core::FolderRow>& rows, std::size_t currentRow) {
    Dir1->showRows(rows, currentRow);
}

std::string MainWindow::folderPath() const {
    return Dir1->path();
}

std::string MainWindow::driveText() const {
    return Drive1->driveText();
}

bool MainWindow::selectDriveOf(const std::string& folderPath) {
    return Drive1->selectDriveOf(folderPath);
}

bool MainWindow::rereadDrives() {
    return Drive1->showDrives();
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

void MainWindow::setEnabled(MainControl control, bool enabled) {
    controls_.at(static_cast<std::size_t>(control))->setEnabled(enabled);
}

bool MainWindow::isEnabled(MainControl control) const {
    return controls_.at(static_cast<std::size_t>(control))->isEnabled();
}

void MainWindow::setVersionCaption(const std::string& text) {
    Label4->setCaption(QString::fromStdString(text));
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

void MainWindow::showMessage(core::MessageKind kind, const std::string& text) {
    services_.messageBox(this,
                         Message{applicationTitle(), QString::fromStdString(text), iconOf(kind)});
}

void MainWindow::showAboutWindow() {
    services_.showAbout(this);
}

void MainWindow::showNetworkDriveDialog() {
    services_.mapNetworkDrive(this);
}

void MainWindow::openMakerWebsite() {
    services_.openWebsite();
}

void MainWindow::closeWindow() {
    close();
}

void MainWindow::endProcess() {
    services_.endProcess();
}

void MainWindow::yield() {
    if (!yieldThrottle_.due()) {
        return;
    }
    Picture1->paintIfDue();
    QCoreApplication::processEvents();
    yieldThrottle_.roundEnded();
}

void MainWindow::waitForAnswer(bool waiting) {
    // The window keeps painting under a busy cursor; the user's input waits for the answer.
    if (waiting && !waitingForAnswer_) {
        QGuiApplication::setOverrideCursor(Qt::BusyCursor);
    } else if (!waiting && waitingForAnswer_) {
        QGuiApplication::restoreOverrideCursor();
    }
    waitingForAnswer_ = waiting;
    if (waiting) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

}  // namespace ui::qt
