#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/main_window_view.h"

namespace testsupport {

const char* controlName(core::Control control);

// A main window without a display: it holds the file list and the controls' states and records,
// in order, everything the core tells it ("disable Drive1", "yield", "Mess2=3", ...). Like the
// real window it only reports whether Check1's value changed; the core runs the click handler.
class FakeMainWindowView : public core::MainWindowView {
public:
    // The list: names in order, none selected.
    void setEntries(std::vector<std::string> names);
    // Lists a real folder (platform listing, at most listLimit entries) and remembers it for
    // rereadFiles().
    void showFolder(const std::string& folderPath);
    // The most entries a listing of a real folder keeps; the real list's limit unless a test
    // makes it smaller.
    std::size_t listLimit = static_cast<std::size_t>(core::kMaxFileEntries);
    void selectAll();
    void select(std::initializer_list<int> indexes);
    std::vector<std::string> selectedNames() const;
    const std::vector<std::string>& names() const { return names_; }

    // Runs on every yield, before it is recorded (fault injection, nested handlers).
    std::function<void(int yieldNumber)> onYield;

    std::vector<std::string> log;
    int yields = 0;
    void clearLog() {
        log.clear();
        yields = 0;
    }
    // Only the log lines that start with `prefix`.
    std::vector<std::string> logLines(const std::string& prefix) const;

    bool enabled(core::Control control) const;
    int checkValue = core::kUnticked;
    std::string countCaption = "0";
    std::string progressCaption;
    float progressWidth = 2925.0f;
    std::string folder;

    // core::MainWindowView
    std::int16_t fileCount() const override;
    const std::string& fileName(std::int16_t index) const override;
    bool isFileSelected(std::int16_t index) const override;
    void setFileSelected(std::int16_t index, bool selected) override;
    void rereadFiles() override;
    std::size_t unlistedFileCount() const override { return unlisted_; }
    std::string folderPath() const override { return folder; }
    int check1Value() const override { return checkValue; }
    bool setCheck1Value(int value) override;
    void setEnabled(core::Control control, bool enabled) override;
    void setSelectedCountCaption(const std::string& text) override;
    double progressBorderWidth() const override { return 2925.0; }
    void setProgressBarWidth(float widthTwips) override;
    void setProgressCaption(const std::string& text) override;
    void repaintProgressLabel() override { log.push_back("repaint Label1"); }
    void yield() override;

private:
    std::vector<std::string> names_;
    std::size_t unlisted_ = 0;
    std::vector<bool> selected_;
    std::vector<bool> disabled_ = std::vector<bool>(9, false);
};

}  // namespace testsupport
