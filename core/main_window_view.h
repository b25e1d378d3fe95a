#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/folder_row.h"
#include "core/main_window_state.h"
#include "forms/main_form.h"
#include "platform/folder_listing.h"

namespace core {

// Values of the select-all check box Check1.
inline constexpr int kUnticked = 0;
inline constexpr int kTicked = 1;
inline constexpr int kGreyed = 2;

// The icon a message box shows; its title is always the program's title and its one button OK.
enum class MessageKind {
    Information,
    Warning,
    Stop,
};

// The main window as the core sees it: a passive view. It draws what it is told and answers
// questions about what it shows; it decides nothing and never calls back into the core. Every
// procedure of the window lives in core/ (MainWindowPresenter), so each can be driven by a fake
// view. Texts are UTF-8; file names and paths are raw bytes.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // File1: entry count (at most 32,767), entry names in their stored case, selected states.
    virtual std::int16_t fileCount() const = 0;
    // The name stays valid until the list changes (showFiles).
    virtual const std::string& fileName(std::int16_t index) const = 0;
    virtual bool isFileSelected(std::int16_t index) const = 0;
    virtual void setFileSelected(std::int16_t index, bool selected) = 0;
    // Shows these names, in this order, none selected.
    virtual void showFiles(std::vector<platform::RawName> names) = 0;

    // Dir1: shows these rows with `currentRow` as the current one.
    virtual void showFolders(const std::vector<FolderRow>& rows, std::size_t currentRow) = 0;
    // The current row's full path; at a volume's root it ends with the separator.
    virtual std::string folderPath() const = 0;

    // Drive1: the current drive's text (raw bytes), as platform::Volumes::driveText gives it.
    virtual std::string driveText() const = 0;
    // Makes the drive that `folderPath` lies on current. Tells whether the current drive changed;
    // the view runs no handler.
    virtual bool selectDriveOf(const std::string& folderPath) = 0;
    // Lists the drives again. Tells whether the current drive changed (it was gone).
    virtual bool rereadDrives() = 0;

    // Check1. Setting a value shows it and tells whether it differed from the one shown before;
    // the view runs no handler. Where the box would raise its click notification, core/ runs the
    // click handler itself (SetCheck1Value).
    virtual int check1Value() const = 0;
    virtual bool setCheck1Value(int value) = 0;

    // The controls that can be switched on and off, by their rows in the window's table.
    virtual void setEnabled(forms::MainControl control, bool enabled) = 0;
    virtual bool isEnabled(forms::MainControl control) const = 0;

    // Label4, the version label.
    virtual void setVersionCaption(const std::string& text) = 0;
    // Mess2, the count label.
    virtual void setSelectedCountCaption(const std::string& text) = 0;

    // The meter: ProgBorder's width (read), Progress1's width and Lbl_ProcNum's caption (written),
    // in twips.
    virtual double progressBorderWidth() const = 0;
    virtual void setProgressBarWidth(float widthTwips) = 0;
    virtual void setProgressCaption(const std::string& text) = 0;
    // Label1 ("转换进度：") is repainted at once.
    virtual void repaintProgressLabel() = 0;

    // A modal message box over the window; returns once the user has closed it.
    virtual void showMessage(MessageKind kind, const std::string& text) = 0;
    // The about window, modal; returns once it has closed.
    virtual void showAboutWindow() = 0;
    // The map-network-drive dialog, modal; returns once it has closed.
    virtual void showNetworkDriveDialog() = 0;
    // The maker's website in the user's browser; every failure is silent.
    virtual void openMakerWebsite() = 0;
    // Closes the window (the close request has passed), then ends the process at once.
    virtual void closeWindow() = 0;
    virtual void endProcess() = 0;

    // Processes the pending window events, then returns. Handlers may run nested inside it.
    virtual void yield() = 0;
    // The program waits for a drive's answer: the windows keep painting, the user's input waits.
    // Called again and again while the wait lasts, then once with `waiting` false.
    virtual void waitForAnswer(bool waiting) = 0;
};

}  // namespace core
