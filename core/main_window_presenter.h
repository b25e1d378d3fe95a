#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/conversion_run.h"
#include "core/file_system_access.h"
#include "core/folder_row.h"
#include "core/main_window_state.h"
#include "core/main_window_view.h"
#include "core/mouse_button.h"
#include "platform/file_system_thread.h"
#include "platform/volumes.h"

namespace core {

// The text of the box shown for a drive that cannot be used: "驱动器(", the drive text as the
// user reads it (upper case on Windows), ")无法访问。".
std::string driveUnavailableText(std::string_view driveText);

// The text of the box shown when the folder the program starts in does not answer in time.
std::string folderNotAnsweringText(std::string_view folderPath);

// The text of the box shown when the repair of interrupted runs could not finish in time.
std::string repairNotAnsweringText();

// frmnew's procedures, written once for both front ends: the load handler and the rest of the
// start, the click handlers, the changes of drive and folder with error 68, the close request and
// the end of the program. A front end turns each native event into one call here and draws what
// the view is told; it decides nothing itself.
//
// The presenter holds the state that outlives a handler (TotalFiles, DoneFiles, SelectionFlags,
// SkipUncheck), the drives shared with Drive1, the folder Dir1 shows and its rows.
class MainWindowPresenter {
public:
    // `journalFolder`: where a run keeps its journal and where the start looks for the journals
    // of interrupted runs; empty: the user's state folder (platform::defaultJournalFolder).
    MainWindowPresenter(MainWindowView& view, std::shared_ptr<platform::Volumes> volumes,
                        std::string journalFolder = {});

    MainWindowState& state() { return state_; }
    const std::shared_ptr<platform::Volumes>& volumes() const { return volumes_; }
    const std::vector<FolderRow>& folderRows() const { return rows_; }

    // The window's creation and load handler, before it is first shown: the lists on the
    // process's current folder (none selected, no handler run), then the version label, the
    // empty meter at "0%" and both conversion buttons off.
    void load();
    // The rest of the start, once the window is shown: the runs that were interrupted are
    // finished (the journals in the journal folder) and the user is told what was repaired; then
    // the user is told of the files of the folder that File1 cannot show. The repair comes first,
    // since it changes the names the list shows. A start folder that gave no answer in time is
    // told of first. An end asked for meanwhile skips what is left.
    void finishStartUp();

    // The click handler of the Command1 array: 0 "->小写", 1 "->大写", 2 "退出".
    void Command1Click(int index);
    // "映射网络驱动器": the dialog, then the drives read again.
    void Command2Click();
    // "关于": the about window.
    void Command3Click();
    // The user clicked Check1 (the box shows its new value already).
    void Check1Click();
    // The user chose another drive in Drive1.
    void Drive1Change();
    // The user opened a row of Dir1 (a double click or Enter on it).
    void Dir1Open(std::size_t row);
    // A mouse button was released over File1, or a key changed its selection.
    void File1MouseUp();
    void File1KeyboardSelection();
    // A mouse button was pressed over the banner.
    void SoftLinkPress(MouseButton button);

    // Makes `folderPath` Dir1's folder, as a write of its path: 0, or the error code (68 for a
    // drive that cannot be used or a folder that does not answer in time, 76 for no such folder,
    // 75 for one that cannot be opened). On failure the lists keep their folder.
    int openFolder(const std::string& folderPath);

    // A close request, whatever its source: whether it passes. It is refused while a run is in
    // progress, which the disabled Drive1 shows. A close that passes ends the program, so the
    // start's notices still to come are skipped (the front end closes the window itself).
    bool closeRequested();
    // The program is asked to end from outside (SIGTERM, SIGHUP, SIGINT; on Windows the end of the
    // session): at once when no run is in progress; during a run, the run finishes the file in
    // hand and stops, ends as usual, and the program then ends. No message box is shown on the
    // way.
    void requestEnd();
    // The session may be about to end (shutdown or logout). Outside a run the session may end
    // (true), and the program goes on: the end may yet be cancelled. During a run the end is
    // refused, as a close is, but the run stops after the file in hand and the program then ends.
    bool sessionEnding();
    bool endRequested() const { return endRequested_; }
    // Whether a conversion run is in progress (Drive1 is disabled for its whole length).
    bool runInProgress() const;

    // Every file-system call of the window's procedures is made on this thread (see
    // FileSystemAccess); a test may shorten the limits through it.
    FileSystemAccess fileSystemAccess();

private:
    int setDrive(const std::string& driveText);
    int probeDrive(std::size_t driveIndex);
    void folderChanged(platform::FolderEntries entries);
    void tellUnlistedFiles();
    void endProgram();
    RunEnvironment runEnvironment();

    MainWindowView& view_;
    std::shared_ptr<platform::Volumes> volumes_;
    std::string journalFolder_;
    std::error_code journalFolderError_;  // why the user has no journal folder
    MainWindowState state_;
    std::vector<FolderRow> rows_;
    std::string folder_;
    bool endRequested_ = false;
    bool startFolderUnanswered_ = false;
    platform::FileSystemThread fileSystemThread_;
};

}  // namespace core
