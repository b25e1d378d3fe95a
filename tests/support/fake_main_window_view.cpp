#include "support/fake_main_window_view.h"

#include <stdexcept>

#include "core/selection_tracking.h"
#include "platform/folder_listing.h"

namespace testsupport {

const char* controlName(core::Control control) {
    switch (control) {
        case core::Control::Drive1:
            return "Drive1";
        case core::Control::Dir1:
            return "Dir1";
        case core::Control::File1:
            return "File1";
        case core::Control::Command1_0:
            return "Command1(0)";
        case core::Control::Command1_1:
            return "Command1(1)";
        case core::Control::Command1_2:
            return "Command1(2)";
        case core::Control::Command2:
            return "Command2";
        case core::Control::Command3:
            return "Command3";
        case core::Control::Check1:
            return "Check1";
    }
    return "?";
}

void FakeMainWindowView::setEntries(std::vector<std::string> names) {
    names_ = std::move(names);
    unlisted_ = 0;
    selected_.assign(names_.size(), false);
}

void FakeMainWindowView::showFolder(const std::string& folderPath) {
    folder = folderPath;
    std::error_code error;
    platform::LimitedFileListing listing =
        platform::listFolderFilesUpTo(folderPath, listLimit, error);
    const std::size_t unlisted = listing.unlisted();
    setEntries(std::move(listing.names));
    unlisted_ = unlisted;
    if (error) {
        throw std::runtime_error("cannot list " + folderPath + ": " + error.message());
    }
}

void FakeMainWindowView::selectAll() {
    selected_.assign(names_.size(), true);
}

void FakeMainWindowView::select(std::initializer_list<int> indexes) {
    for (const int index : indexes) {
        selected_.at(static_cast<std::size_t>(index)) = true;
    }
}

std::vector<std::string> FakeMainWindowView::selectedNames() const {
    std::vector<std::string> result;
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
        if (line.rfind(prefix, 0) == 0) {
            result.push_back(line);
        }
    }
    return result;
}

bool FakeMainWindowView::enabled(core::Control control) const {
    return !disabled_[static_cast<std::size_t>(control)];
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

void FakeMainWindowView::rereadFiles() {
    log.push_back("reread File1");
    if (!folder.empty()) {
        std::error_code error;
        platform::LimitedFileListing listing =
            platform::listFolderFilesUpTo(folder, listLimit, error);
        const std::size_t unlisted = listing.unlisted();
        setEntries(std::move(listing.names));
        unlisted_ = unlisted;
    } else {
        selected_.assign(names_.size(), false);
    }
}

bool FakeMainWindowView::setCheck1Value(int value) {
    log.push_back("Check1=" + std::to_string(value));
    if (value == checkValue) {
        return false;
    }
    checkValue = value;
    return true;
}

void FakeMainWindowView::setEnabled(core::Control control, bool enabled) {
    log.push_back(std::string(enabled ? "enable " : "disable ") + controlName(control));
    disabled_[static_cast<std::size_t>(control)] = !enabled;
}

void FakeMainWindowView::setSelectedCountCaption(const std::string& text) {
    log.push_back("Mess2=" + text);
    countCaption = text;
}

void FakeMainWindowView::setProgressBarWidth(float widthTwips) {
    log.push_back("Progress1=" + std::to_string(widthTwips));
    progressWidth = widthTwips;
}

void FakeMainWindowView::setProgressCaption(const std::string& text) {
    log.push_back("Lbl_ProcNum=" + text);
    progressCaption = text;
}

void FakeMainWindowView::yield() {
    ++yields;
    if (onYield) {
        onYield(yields);
    }
    log.push_back("yield");
}

}  // namespace testsupport
