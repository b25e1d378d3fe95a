#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/main_window_presenter.h"
#include "core/main_window_view.h"
#include "core/yield_throttle.h"
#include "forms/main_form.h"
#include "platform/volumes.h"
#include "ui/win32/drive_list.h"
#include "ui/win32/file_list.h"
#include "ui/win32/folder_list.h"
#include "ui/win32/form_window.h"
#include "ui/win32/pane.h"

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
// meter and the banner that links to the maker's website. It is the core's view: each native
// event becomes one call of its presenter, and it draws what the presenter tells it.
class MainWindow : public FormWindow, public core::MainWindowView {
public:
    static constexpr wchar_t kClassName[] = L"OrvantaMainWindow";

    explicit MainWindow(MainWindowServices services = {});
    ~MainWindow() override;

    // Creates the window and its controls and runs the load handler; the window is not shown yet.
    void create();
    void show(int showCommand);
    // The rest of the start, once the window is shown (see MainWindowPresenter::finishStartUp).
    void finishStartUp() { presenter_.finishStartUp(); }

    core::MainWindowPresenter& presenter() { return presenter_; }
    core::MainWindowState& state() { return presenter_.state(); }

    // The native window of a control, or nullptr for one that its container paints.
    HWND control(forms::MainControl row) const { return controlHandle(rowIndex(row)); }
    // A control's rectangle within its container's client area, in pixels.
    RECT controlRect(forms::MainControl row) const;
    // A label's caption as shown ("&" marks the access letter).
    std::wstring caption(forms::MainControl row) const {
        return FormWindow::caption(rowIndex(row));
    }
    // Progress1's width in twips, as the program last set it.
    double progressBarWidth() const;
    Pane& meter() { return *pane(rowIndex(forms::MainControl::Picture1)); }

    // How long yield() lets pass between two rounds of the message loop (1 ms by default; a test
    // sets 0 to run the messages on every yield).
    void setYieldInterval(std::chrono::nanoseconds interval) {
        yieldThrottle_.setInterval(interval);
    }

    FileList File1;
    DriveList Drive1;
    FolderList Dir1;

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
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void placeControl(std::size_t row, HWND native, const RECT& bounds, HFONT font) override;
    void onSurfacePress(std::size_t row, UINT message) override;

private:
    HWND makeControl(const forms::Control& control, int id, const RECT& bounds);
    void announceToScreenReaders();
    const Surface& meterSurface() const {
        return pane(rowIndex(forms::MainControl::Picture1))->surface();
    }
    int listItemHeight() const;

    void onCommand(int id, int code);
    void onButtonFocus(HWND button, int code);
    void onConversionButton(int index);
    void onCheck1Clicked();
    void onDriveChosen();
    void onKeyboardSelection();
    void onRecount();
    bool onPreTranslate(const MSG& message);
    LRESULT onActivate(WPARAM wParam, LPARAM lParam);
    void onClose();
    LRESULT onQueryEndSession();
    void onEndSession(WPARAM wParam);
    void onDestroy();
    LRESULT onMeasureItem(MEASUREITEMSTRUCT& item) const;
    LRESULT onDrawItem(const DRAWITEMSTRUCT& item) const;
    LRESULT onControlColour(WPARAM wParam) const;

    MainWindowServices services_;
    std::shared_ptr<platform::Volumes> volumes_;
    core::MainWindowPresenter presenter_;
    core::YieldThrottle yieldThrottle_;
    mutable int listItemHeight_ = 0;
    mutable int listItemHeightDpi_ = 0;  // the DPI listItemHeight_ is for; 0: none yet
    HWND focusBeforeDeactivation_ = nullptr;
    bool recountPosted_ = false;
};

}  // namespace ui::win32
