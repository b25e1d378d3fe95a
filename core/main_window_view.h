#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace core {

// The controls whose enabled state the core switches.
enum class Control {
    Drive1,
    Dir1,
    File1,
    Command1_0,  // "->小写(&L)"
    Command1_1,  // "->大写(&U)"
    Command1_2,  // "退出(&E)"
    Command2,
    Command3,
    Check1,
};

// The most entries File1 holds: its counters and indexes are 16-bit.
inline constexpr std::int16_t kMaxFileEntries = 32767;

// Values of the select-all check box Check1.
inline constexpr int kUnticked = 0;
inline constexpr int kTicked = 1;
inline constexpr int kGreyed = 2;

// The main window as the core sees it: a passive view. The core reads and writes the window only
// through this interface, so every rule of selection and conversion can be driven by a fake view.
// Texts are UTF-8; file names are raw bytes.
class MainWindowView {
public:
    virtual ~MainWindowView() = default;

    // File1: entry count (at most 32,767), entry names in their stored case, selected states.
    virtual std::int16_t fileCount() const = 0;
    // The name stays valid until the list changes (a re-read or a new folder).
    virtual const std::string& fileName(std::int16_t index) const = 0;
    virtual bool isFileSelected(std::int16_t index) const = 0;
    virtual void setFileSelected(std::int16_t index, bool selected) = 0;
    // Lists the folder again; the selection afterwards is whatever the list then reports.
    virtual void rereadFiles() = 0;
    // How many files of the folder File1 left out at its last listing, beyond kMaxFileEntries;
    // 0 when it shows them all.
    virtual std::size_t unlistedFileCount() const = 0;

    // Dir1: full path of the current folder; at a volume's root it ends with the separator.
    virtual std::string folderPath() const = 0;

    // Check1. Setting a value shows it and tells whether it differed from the one shown before;
    // the view runs no handler. Where the box would raise its click notification, core/ runs the
    // click handler itself (SetCheck1Value).
    virtual int check1Value() const = 0;
    virtual bool setCheck1Value(int value) = 0;

    virtual void setEnabled(Control control, bool enabled) = 0;

    // Mess2, the count label.
    virtual void setSelectedCountCaption(const std::string& text) = 0;

    // The meter: ProgBorder's width (read), Progress1's width and Lbl_ProcNum's caption (written),
    // in twips.
    virtual double progressBorderWidth() const = 0;
    virtual void setProgressBarWidth(float widthTwips) = 0;
    virtual void setProgressCaption(const std::string& text) = 0;
    // Label1 ("转换进度：") is repainted at once.
    virtual void repaintProgressLabel() = 0;

    // Processes the pending window events, then returns. Handlers may run nested inside it.
    virtual void yield() = 0;
};

}  // namespace core
