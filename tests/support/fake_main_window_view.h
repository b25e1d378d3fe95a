#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/main_window_view.h"
#include "platform/folder_listing.h"
#include "platform/volumes.h"

namespace testsupport {

// The name of a control of the main window's table, as the log shows it ("Command1(0)").
std::string controlName(forms::MainControl control);

// A main window without a display: it holds the lists and the controls' states and records, in
// order, everything the core tells it ("disable Drive1", "yield", "Mess2=3", ...). Like the real
// window it only reports whether a value it was given changed; the core runs the handlers.
class FakeMainWindowView : public core::MainWindowView {
public:
    struct Message {
        core::MessageKind kind;
        std::string text;
    };

    // The list: names in order, none selected.
    void setEntries(std::vector<std::string> names);
    // Lists a real folder into the list as the core does and makes it Dir1's folder. With a
    // state, at most its FileListLimit entries, the rest counted into its UnlistedFiles.
    void showFolder(const std::string& folderPath, core::MainWindowState* state = nullptr);
    void selectAll();
    void select(std::initializer_list<int> indexes);
    std::vector<std::string> selectedNames() const;
    const std::vector<std::string>& names() const { return names_; }
    // The identities of the listed folder's entries, in list order (empty for setEntries()).
    const std::vector<platform::FileIdentity>& identities() const { return identities_; }

    // Drive1 over these drives: selectDriveOf picks the drive a path lies on, by its text.
    std::shared_ptr<platform::Volumes> volumes;
    // The drive the user chose (what driveText() answers).
    std::string drive;
    // What rereadDrives() answers: whether the current drive was gone.
    bool driveGoneOnReread = false;

    // Runs on every yield, before it is recorded (fault injection, nested handlers).
    std::function<void(int yieldNumber)> onYield;
    // Runs on every turn the window gets while the program waits for a file system's answer.
    std::function<void(int waitNumber)> onWaitForAnswer;
    int answerWaits = 0;
    // Runs when a message box is shown, after it is recorded (a test acts while it is up).
    std::function<void(const Message&)> onMessage;

    std::vector<std::string> log;
    std::vector<Message> messages;
    int yields = 0;
    void clearLog() {
        log.clear();
        messages.clear();
        yields = 0;
    }
    // Only the log lines that start with `prefix`.
    std::vector<std::string> logLines(const std::string& prefix) const;

    bool enabled(forms::MainControl control) const;
    int checkValue = core::kUnticked;
    std::string versionCaption = "版本：";
    std::string countCaption = "0";
    std::string progressCaption;
    float progressWidth = 2925.0f;
    std::string folder;
    std::vector<core::FolderRow> folderRows;
    std::size_t currentFolderRow = 0;
    bool closed = false;
    bool ended = false;

    // core::MainWindowView
    std::int16_t fileCount() const override;
    const std::string& fileName(std::int16_t index) const override;
    bool isFileSelected(std::int16_t index) const override;
    void setFileSelected(std::int16_t index, bool selected) override;
    void showFiles(std::vector<platform::RawName> names) override;
    void showFolders(const std::vector<core::FolderRow>& rows, std::size_t currentRow) override;
    std::string folderPath() const override { return folder; }
    std::string driveText() const override { return drive; }
    bool selectDriveOf(const std::string& folderPath) override;
    bool rereadDrives() override;
    int check1Value() const override { return checkValue; }
    bool setCheck1Value(int value) override;
    void setEnabled(forms::MainControl control, bool enabled) override;
    bool isEnabled(forms::MainControl control) const override { return enabled(control); }
    void setVersionCaption(const std::string& text) override;
    void setSelectedCountCaption(const std::string& text) override;
    double progressBorderWidth() const override { return 2925.0; }
    void setProgressBarWidth(float widthTwips) override;
    void setProgressCaption(const std::string& text) override;
    void repaintProgressLabel() override { log.push_back("repaint Label1"); }
    void showMessage(core::MessageKind kind, const std::string& text) override;
    void showAboutWindow() override { log.push_back("about window"); }
    void showNetworkDriveDialog() override { log.push_back("network drive dialog"); }
    void openMakerWebsite() override { log.push_back("website"); }
    void closeWindow() override;
    void endProcess() override;
    void yield() override;
    void waitForAnswer(bool waiting) override;

private:
    std::vector<std::string> names_;
    std::vector<platform::FileIdentity> identities_;
    std::vector<bool> selected_;
    std::vector<bool> disabled_ = std::vector<bool>(forms::mainForm().controls.size(), false);
};

}  // namespace testsupport
