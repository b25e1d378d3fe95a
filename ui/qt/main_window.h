#pragma once

#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "core/conversion_run.h"
#include "core/main_window_state.h"
#include "core/main_window_view.h"
#include "platform/volumes.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/maker_website.h"
#include "ui/qt/message_box.h"

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class DriveList;
class FolderList;
class FileList;

namespace ui {

class ProgressMeter;
class SoftLinkArea;

// The title of the main window and of every message box of the program.
QString applicationTitle();

// What the main window needs from outside: the volumes its lists show and the modal dialogs and
// actions it starts. Every member left empty gets the real one, so the program passes nothing and
// a test passes recorders.
struct MainWindowServices {
    // The drives of the drive and folder lists; the system's volumes when empty.
    std::shared_ptr<platform::Volumes> volumes;
    // The banner press.
    OpenWebsite openWebsite;
    // The message boxes (the unavailable drive, the run report).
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
// The window is built from its table (forms::mainForm()) plus short handlers that call into core/.
// It is the core's view: core::MainWindowView reads and writes the controls through it.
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

    // TotalFiles, DoneFiles, SelectionFlags and SkipUncheck.
    core::MainWindowState& state() { return state_; }

    // How long yield() lets pass between two rounds of the event loop (1 ms by default; a test
    // sets 0 to run the events on every yield).
    void setYieldInterval(std::chrono::nanoseconds interval) { yieldInterval_ = interval; }
    // How many times yield() has run the event loop.
    long long eventRounds() const { return eventRounds_; }

    // Whether a close request passes now: not while a conversion run is in progress, which the
    // disabled Drive1 shows.
    bool closeAllowed() const;

    // The click handler of the Command1 array: 0 "->小写", 1 "->大写", 2 "退出".
    void Command1Click(int index);

    // The last steps of the start, once the window is shown: finishes the runs that were
    // interrupted (the journals in the state folder) and tells the user what was repaired, then
    // tells of the files the first folder holds beyond what the list can show.
    void finishStartUp();
    // Makes SIGTERM, SIGHUP and SIGINT end the program by way of requestEnd().
    void watchTerminationRequests();
    // Ends the program in good order: at once when no run is in progress; during a run, the run
    // finishes the file in hand, stops, ends as usual (its journal is deleted), and then the
    // program ends. No message box is shown on the way.
    void requestEnd();
    bool endRequested() const { return endRequested_; }

    // core::MainWindowView
    using QWidget::setEnabled;
    std::int16_t fileCount() const override;
    const std::string& fileName(std::int16_t index) const override;
    bool isFileSelected(std::int16_t index) const override;
    void setFileSelected(std::int16_t index, bool selected) override;
    void rereadFiles() override;
    std::size_t unlistedFileCount() const override;
    std::string folderPath() const override;
    int check1Value() const override;
    bool setCheck1Value(int value) override;
    void setEnabled(core::Control control, bool enabled) override;
    void setSelectedCountCaption(const std::string& text) override;
    double progressBorderWidth() const override;
    void setProgressBarWidth(float widthTwips) override;
    void setProgressCaption(const std::string& text) override;
    void repaintProgressLabel() override;
    void yield() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void connectHandlers();
    void load();

    void onDriveChanged();
    void onFolderChanged();
    void onMapNetworkDrive();
    void onCheck1Click();
    // Tells the user of the files of the listed folder that File1 cannot show.
    void announceUnlistedFiles();
    core::RunEnvironment runEnvironment();
    QWidget* controlWidget(core::Control control) const;

    MainWindowServices services_;
    core::MainWindowState state_;
    std::chrono::nanoseconds yieldInterval_ = std::chrono::milliseconds(1);
    std::chrono::steady_clock::time_point lastEventRound_{};
    long long eventRounds_ = 0;
    std::string progressCaption_;  // the text Lbl_ProcNum shows, as the core last wrote it
    bool endRequested_ = false;
};

}  // namespace ui
