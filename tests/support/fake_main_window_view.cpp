/*
 * Plays the main window for core tests. The core drives it through the MainWindowView overrides:
 * each one appends a line to log and keeps the value it was given. The test sets up the list and
 * the selection directly, then reads the log and the fields back. names_, selected_ and
 * identities_ hold the file list, and setEntries keeps names_ and selected_ the same length, which
 * selectedNames and the index accessors rely on. The onYield, onMessage and onWaitForAnswer
 * callbacks let a test act in the middle of a call.
 */
#include "support/fake_main_window_view.h"

#include <limits>
#include <stdexcept>

#include "core/file_listing.h"
#include "platform/folder_listing.h"

namespace testsupport {

// Reads the name at the position given by the enum's value in the main form's control table.
std::string controlName(forms::MainControl control) {
    return std::string(forms::mainForm().controls[static_cast<std::size_t>(control)].name);
}

void FakeMainWindowView::setEntries(std::vector<std::string> names) {
    names_ = std::move(names);
    identities_.clear();
    // Gives one false per name, so every index that is valid for names_ is also valid for
    // selected_.
    selected_.assign(names_.size(), false);
}

void FakeMainWindowView::showFolder(const std::string& folderPath, core::MainWindowState* state) {
    folder = folderPath;
    std::error_code error;
    platform::LimitedFileListing listing =
        platform::listFolderFilesUpTo(folderPath, std::numeric_limits<std::size_t>::max(), error);
    if (error) {
        throw std::runtime_error("cannot list " + folderPath + ": " + error.message());
    }
    core::MainWindowState ownState;
    // Without a caller's state a local one serves, and only the list and the identities outlive
    // the call.
    core::MainWindowState& shown = state != nullptr ? *state : ownState;
    core::ShowFiles(*this, shown, std::move(listing.names), std::move(listing.identities));
    // This copy comes after ShowFiles because, if ShowFiles shows the list through showFiles(),
    // setEntries() has just emptied identities_.
    identities_ = shown.FileIdentities;
    // Setting up the list is the test's doing, not an event to record.
    log.pop_back();
}

void FakeMainWindowView::selectAll() {
    selected_.assign(names_.size(), true);
}

void FakeMainWindowView::select(std::initializer_list<int> indexes) {
    // at() throws for an index past the list, and a negative index turns into a huge size and
    // throws as well.
    for (const int index : indexes) {
        selected_.at(static_cast<std::size_t>(index)) = true;
    }
}

std::vector<std::string> FakeMainWindowView::selectedNames() const {
    std::vector<std::string> result;
    // Walks names_ in list order, so the result keeps that order: names a, b, c with 0 and 2
    // selected give a, c.
    for (std::size_t index = 0; index < names_.size(); ++index) {
        if (selected_[index]) {
            result.push_back(names_[index]);
        }
    }
    return result;
}

std::vector<std::string> FakeMainWindowView::logLines(const std::string& prefix) const {
    std::vector<std::string> result;
    for (const std::string& line : log) {
        // rfind from position 0 can only match at the start, so this tests whether the line begins
        // with prefix.
        if (line.rfind(prefix, 0) == 0) {
            result.push_back(line);
        }
    }
    return result;
}

bool FakeMainWindowView::enabled(forms::MainControl control) const {
    return !disabled_.at(static_cast<std::size_t>(control));
}

std::int16_t FakeMainWindowView::fileCount() const {
    return static_cast<std::int16_t>(names_.size());
}

// Reading or writing past the list is exactly the fault the core must avoid, so it throws.
const std::string& FakeMainWindowView::fileName(std::int16_t index) const {
    return names_.at(static_cast<std::size_t>(index));
}

bool FakeMainWindowView::isFileSelected(std::int16_t index) const {
    return selected_.at(static_cast<std::size_t>(index));
}

void FakeMainWindowView::setFileSelected(std::int16_t index, bool selected) {
    selected_.at(static_cast<std::size_t>(index)) = selected;
}

void FakeMainWindowView::showFiles(std::vector<platform::RawName> names) {
    log.push_back("File1 shows");
    setEntries(std::move(names));
}

void FakeMainWindowView::showFolders(const std::vector<core::FolderRow>& rows,
                                     std::size_t currentRow) {
    log.push_back("Dir1 shows " + rows.at(currentRow).path);
    folderRows = rows;
    currentFolderRow = currentRow;
    folder = rows.at(currentRow).path;
}

bool FakeMainWindowView::selectDriveOf(const std::string& folderPath) {
    // Returns false, with nothing logged, when no volumes are set or when the path lies on none of
    // their drives.
    if (!volumes) {
        return false;
    }
    const auto index = volumes->driveIndexForPath(folderPath);
    if (!index) {
        return false;
    }
    const std::string text = platform::Volumes::driveText(volumes->drives()[*index]);
    log.push_back("Drive1 shows " + text);
    // Reports a change only when the text differs, so the same drive text as before gives false.
    const bool changed = text != drive;
    drive = text;
    return changed;
}

bool FakeMainWindowView::rereadDrives() {
    // Logged on every call, but it answers true at most once per setting of driveGoneOnReread: it
    // clears the flag, and drive becomes the first drive's text.
    log.push_back("Drive1 reread");
    if (!driveGoneOnReread || !volumes) {
        return false;
    }
    driveGoneOnReread = false;
    if (volumes->drives().empty()) {
        return false;
    }
    drive = platform::Volumes::driveText(volumes->drives().front());
    return true;
}

bool FakeMainWindowView::setCheck1Value(int value) {
    // Logged even when the value is unchanged, while the return says whether it changed.
    log.push_back("Check1=" + std::to_string(value));
    if (value == checkValue) {
        return false;
    }
    checkValue = value;
    return true;
}

void FakeMainWindowView::setEnabled(forms::MainControl control, bool enabled) {
    log.push_back(std::string(enabled ? "enable " : "disable ") + controlName(control));
    disabled_.at(static_cast<std::size_t>(control)) = !enabled;
}

void FakeMainWindowView::setVersionCaption(const std::string& text) {
    log.push_back("Label4=" + text);
    versionCaption = text;
}

void FakeMainWindowView::setSelectedCountCaption(const std::string& text) {
    log.push_back("Mess2=" + text);
    countCaption = text;
}

void FakeMainWindowView::setProgressBarWidth(float widthTwips) {
    // std::to_string prints six decimals, so 1462.5 is logged as Progress1=1462.500000.
    log.push_back("Progress1=" + std::to_string(widthTwips));
    progressWidth = widthTwips;
}

void FakeMainWindowView::setProgressCaption(const std::string& text) {
    log.push_back("Lbl_ProcNum=" + text);
    progressCaption = text;
}

void FakeMainWindowView::showMessage(core::MessageKind kind, const std::string& text) {
    static constexpr const char* kKinds[] = {"information", "warning", "stop"};
    // kKinds is indexed by the kind's value, in the order information, warning, stop.
    log.push_back(std::string("message ") + kKinds[static_cast<int>(kind)] + ": " + text);
    messages.push_back(Message{kind, text});
    if (onMessage) {
        // Runs after the message is stored, so the callback finds it as messages.back() and in
        // log.
        onMessage(messages.back());
    }
}

void FakeMainWindowView::closeWindow() {
    log.push_back("close");
    closed = true;
}

void FakeMainWindowView::endProcess() {
    log.push_back("end process");
    ended = true;
}

void FakeMainWindowView::yield() {
    // The count and onYield come before the log line, so anything the callback logs appears ahead
    // of this yield's line.
    ++yields;
    if (onYield) {
        onYield(yields);
    }
    log.push_back("yield");
}

void FakeMainWindowView::waitForAnswer(bool waiting) {
    // The end of a wait is logged once, while each turn spent waiting only counts and calls
    // onWaitForAnswer, with no log line.
    if (!waiting) {
        log.push_back("waited for a drive");
        return;
    }
    ++answerWaits;
    if (onWaitForAnswer) {
        onWaitForAnswer(answerWaits);
    }
}

}  // namespace testsupport
