#pragma once

#include <windows.h>

#include <array>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "core/conversion_run.h"
#include "core/main_window_state.h"
#include "core/main_window_view.h"
#include "platform/volumes.h"
#include "ui/win32/drive_list.h"
#include "ui/win32/file_list.h"
#include "ui/win32/folder_list.h"
#include "ui/win32/look.h"
#include "ui/win32/pane.h"
#include "ui/win32/surface.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

class AboutWindow;

// A modal message box: owner, text, title and MB_* style; returns the button pressed.
using MessageBoxHook =
    std::function<int(HWND owner, const std::wstring& text, const std::wstring& title, UINT style)>;

// What the main window needs from outside: where the drives come from and the modal dialogs and
// actions it starts. Every member left empty gets the real one, so the program passes nothing
// and a test passes recorders that answer at once.
struct MainWindowServices {
    // The drives; the system's when empty.
    std::shared_ptr<platform::VolumeSource> volumeSource;
    // How long a drive may take to answer before it counts as unavailable. The probe runs on a
    // thread of its own, so a dead network drive never holds the window longer than this.
    std::chrono::milliseconds probeTimeout = platform::Volumes::kDefaultProbeLimit;
    MessageBoxHook messageBox;
    // Command2: the system's map-network-drive dialog; returns once it has closed.
    std::function<void(HWND owner)> mapNetworkDrive;
    // The banner and the about window's link: the maker's website in the user's browser.
    std::function<void()> openWebsite;
    // Command3: the about window, modal; returns once it has closed. The real one by default.
    std::function<void(HWND owner)> showAbout;
    // Runs once the real about window is up (a test answers it from here).
    std::function<void(AboutWindow&)> aboutShown;
    // The exit button's last step: ends the process at once.
    std::function<void()> endProcess;
    // Where a run keeps its journal and where the start looks for those of interrupted runs; the
    // user's state folder (platform::defaultJournalFolder) when empty.
    std::string journalFolder;
    // Runs after every round of the message loop that a run's yield makes (a test acts in the
    // middle of a run from here).
    std::function<void()> yielded;
    // Whether closing the window ends the message loop (the program) or not (a test).
    bool quitOnClose = true;
};

// frmnew, the main window, built by walking forms::mainForm(): a drive list, a folder list and a
// file list, the select-all box, the conversion, exit, about and network buttons, the progress
// meter and the banner that links to the maker's website. It is the core's view.
class MainWindow : public Window, public core::MainWindowView {
public:
    static constexpr wchar_t kClassName[] = L"OrvantaMainWindow";

    explicit MainWindow(MainWindowServices services = {});
    ~MainWindow() override;

    // Creates the window and its controls and runs the load handler; the window is not shown yet.
    void create();
    void show(int showCommand);
    // The last steps of the start, once the window is shown: finishes the runs that were
    // interrupted (the journals in the journal folder) and tells the user what was repaired.
    void finishStartUp();
    // Whether the session's end has asked the program to end; a run in progress stops after the
    // file in hand, and the program ends once it is over.
    bool endRequested() const { return endRequested_; }

    core::MainWindowState& state() { return state_; }
    bool closeAllowed() const;

    // The click handler of the Command1 array: 0 "->小写", 1 "->大写", 2 "退出".
    void Command1Click(int index);

    // The native window of a control by its name in the form ("Command1(0)", "File1", "Frame1"),
    // or nullptr for a control that is painted by its container.
    HWND control(std::string_view name) const;
    // A control's rectangle within its container's client area, in pixels.
    RECT controlRect(std::string_view name) const;
    // A label's caption as shown ("&" marks the access letter).
    std::wstring caption(std::string_view name) const;
    // Progress1's width in twips, as the program last set it.
    double progressBarWidth() const;
    int dpi() const { return fonts_.dpi(); }
    Pane& meter() { return *Picture1_; }

    // How long yield() lets pass between two rounds of the message loop (1 ms by default; a test
    // sets 0 to run the messages on every yield).
    void setYieldInterval(std::chrono::nanoseconds interval) { yieldInterval_ = interval; }

    FileList File1;
    DriveList Drive1;
    FolderList Dir1;
    std::array<Button, 3> Command1;
    Button Command2;
    Button Command3;
    CheckBox Check1;

    // core::MainWindowView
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
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void buildControls();
    void load();
    void applyDpi(int dpi);
    void layoutControls();
    int listItemHeight() const;
    mutable int listItemHeight_ = 0;
    mutable int listItemHeightDpi_ = 0;  // the DPI listItemHeight_ is for; 0: none yet
    int probeDrive(std::size_t driveIndex);
    Control* nativeControl(core::Control control);
    void showMessage(const std::wstring& text, UINT style);
    void tellOmittedFiles();
    std::string journalFolder() const;
    core::RunEnvironment runEnvironment();
    LRESULT onQueryEndSession();

    void onCommand(int id, int code);
    void onDriveChanged();
    void onFolderChanged();
    void onMapNetworkDrive();
    void onCheck1Clicked();
    void onBannerPress(const forms::Control& control, UINT press);
    bool onPreTranslate(const MSG& message);

    MainWindowServices services_;
    std::shared_ptr<platform::Volumes> volumes_;
    core::MainWindowState state_;
    FontSet fonts_;
    Surface surface_;
    std::unique_ptr<Pane> Frame1_;
    std::unique_ptr<Pane> Picture1_;
    std::map<std::string_view, HWND> natives_;  // every native control by its form name
    std::map<int, std::string_view> namesById_;
    HWND tips_ = nullptr;
    HWND focusBeforeDeactivation_ = nullptr;
    bool recountPosted_ = false;
    std::chrono::nanoseconds yieldInterval_ = std::chrono::milliseconds(1);
    std::chrono::steady_clock::time_point lastYield_{};
    bool yieldedOnce_ = false;
    bool endRequested_ = false;
};

}  // namespace ui::win32
