#pragma once

#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/main_window_presenter.h"
#include "core/main_window_state.h"
#include "core/main_window_view.h"
#include "core/yield_throttle.h"
#include "platform/volumes.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/maker_website.h"
#include "ui/qt/message_box.h"

class QCheckBox;
class QFrame;
class QPushButton;

namespace ui::qt {

class DriveList;
class FileList;
class FolderList;
class ProgressMeter;
class SoftLinkArea;

// The title of the main window and of every message box of the program.
QString applicationTitle();

// What a test must be able to put in the main window's place: the volumes its lists show, the
// modal dialogs and the actions it starts, and the folder of the run journals. Every member left
// empty gets the real one, so the program passes nothing and a test passes recorders.
struct MainWindowServices {
    // The drives of the drive and folder lists; the system's volumes when empty.
    std::shared_ptr<platform::Volumes> volumes;
    // The maker's website (the banner press, and the about window's link).
    OpenWebsite openWebsite;
    // Every message box of the window.
    MessageBoxHook messageBox;
    // Command2: the map-network-drive dialog; returns when the user has closed it.
    std::function<void(QWidget* owner)> mapNetworkDrive;
    // Command3: the about window; returns when it has closed.
    std::function<void(QWidget* owner)> showAbout;
    // The exit button's last step: ends the process at once.
    std::function<void()> endProcess;
    // Where a run keeps its journal and where the start looks for those of interrupted runs; the
    // user's state folder (platform::defaultJournalFolder) when empty.
    std::string journalFolder;
};

// frmnew, the main window: a drive list, a folder list and a file list, the select-all box, the
// two conversion buttons, the progress meter and the banner that links to the maker's website.
//
// The window is built from its table (forms::mainForm()) and draws what core/ tells it: it is the
// passive view of a core::MainWindowPresenter, which holds every procedure of the window. Each
// native event is one call of the presenter.
class MainWindow : public QWidget, public core::MainWindowView {
    Q_OBJECT

public:
    explicit MainWindow(MainWindowServices services = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The controls, named as in the window's table and bound to its rows by position
    // (forms::MainControl); each name is also the objectName (the arrays as "Command1(0)" and
    // "Lbl_Title(1)").
    QFrame* Frame1 = nullptr;
    SoftLinkArea* SoftLink = nullptr;
    FormLabel* Lbl_CopyRight = nullptr;
    std::array<FormLabel*, 2> Lbl_Title{};
    FormLabel* Label4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* Command2 = nullptr;
    ProgressMeter* Picture1 = nullptr;
    Shape* Progress1 = nullptr;
    FormLabel* Lbl_ProcNum = nullptr;
    Shape* ProgBorder = nullptr;
    QCheckBox* Check1 = nullptr;
    std::array<QPushButton*, 3> Command1{};
    DriveList* Drive1 = nullptr;
    FolderList* Dir1 = nullptr;
    FileList* File1 = nullptr;
    FormLabel* Label2 = nullptr;
    FormLabel* Label3 = nullptr;
    FormLabel* Label1 = nullptr;
    FormLabel* Mess2 = nullptr;
    FormLabel* Mess1 = nullptr;

    // The window's procedures and the state that outlives a handler.
    core::MainWindowPresenter& presenter() { return presenter_; }
    core::MainWindowState& state() { return presenter_.state(); }

    // How often yield() runs the event loop (a test sets its interval to 0 to run the events on
    // every yield, or reads how many rounds it ran).
    core::YieldThrottle& yieldThrottle() { return yieldThrottle_; }

    // The rest of the start, once the window is shown (core::MainWindowPresenter::finishStartUp).
    void finishStartUp();
    // Makes SIGTERM, SIGHUP and SIGINT end the program (core::MainWindowPresenter::requestEnd).
    void watchTerminationRequests();

    // core::MainWindowView
    std::int16_t fileCount() const override;
    const std::string& fileName(std::int16_t index) const override;
    bool isFileSelected(std::int16_t index) const override;
    void setFileSelected(std::int16_t index, bool selected) override;
    void showFiles(std::vector<platform::RawName> names) override;
    void showFolders(const std::vector<core::FolderRow>& rows, std::size_t currentRow) override;
    std::string folderPath() const override;
    std::string driveText() const override;
    bool selectDriveOf(const std::string& folderPath) override;
    bool rereadDrives() override;
    int check1Value() const override;
    bool setCheck1Value(int value) override;
    using QWidget::isEnabled;
    using QWidget::setEnabled;
    void setEnabled(forms::MainControl control, bool enabled) override;
    bool isEnabled(forms::MainControl control) const override;
    void setVersionCaption(const std::string& text) override;
    void setSelectedCountCaption(const std::string& text) override;
    double progressBorderWidth() const override;
    void setProgressBarWidth(float widthTwips) override;
    void setProgressCaption(const std::string& text) override;
    void repaintProgressLabel() override;
    void showMessage(core::MessageKind kind, const std::string& text) override;
    void showAboutWindow() override;
    void showNetworkDriveDialog() override;
    void openMakerWebsite() override;
    void closeWindow() override;
    void endProcess() override;
    void yield() override;
    void waitForAnswer(bool waiting) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void useDefaultServices();
    void buildControls();
    void connectHandlers();

    MainWindowServices services_;
    core::MainWindowPresenter presenter_;
    std::vector<QWidget*> controls_;  // the table's rows, by forms::MainControl
    core::YieldThrottle yieldThrottle_;
    std::string progressCaption_;  // the text Lbl_ProcNum shows, as the core last wrote it
    std::string filesFolder_;      // the folder whose files File1 shows
    bool waitingForAnswer_ = false;
};

}  // namespace ui::qt
