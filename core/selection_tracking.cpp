#include "core/selection_tracking.h"

#include <cstdint>
#include <string>

namespace core {
namespace {

// Command1(1) first, then Command1(0), as the window has always done it.
void setConversionButtonsEnabled(MainWindowView& view, bool enabled) {
    view.setEnabled(forms::MainControl::Command1_1, enabled);
    view.setEnabled(forms::MainControl::Command1_0, enabled);
}

// Counts the selected entries, yielding once per entry. The bound is read once, but a yield may
// let another handler replace the list, so an index at or beyond the current count ends the loop.
std::int16_t countSelected(MainWindowView& view) {
    std::int16_t count = 0;
    const std::int16_t bound = view.fileCount();
    for (std::int16_t index = 0; index < bound && index < view.fileCount(); ++index) {
        if (view.isFileSelected(index)) {
            ++count;
        }
        view.yield();
    }
    return count;
}

// The recount the user's own gestures ask for. A recount yields once per entry, so another gesture
// can change the selection and ask again before it ends; run nested, that second recount would end
// first and the first one would then overwrite the label, the buttons and the box with a count of
// a selection that is gone. So a request made while one runs only marks that another recount is
// due, and it runs as soon as the running one has ended: the last word always has the selection
// as it stands.
void recountForTheUser(MainWindowView& view, MainWindowState& state) {
    if (state.UserRecountRunning) {
        state.UserRecountPending = true;
        return;
    }
    state.UserRecountRunning = true;
    struct Done {
        MainWindowState& state;
        ~Done() { state.UserRecountRunning = false; }
    } done{state};
    do {
        state.UserRecountPending = false;
        CountSelectedFiles(view, state);
    } while (state.UserRecountPending);
}

}  // namespace

void CountSelectedFiles(MainWindowView& view, MainWindowState& state) {
    const std::int16_t count = countSelected(view);
    view.setSelectedCountCaption(std::to_string(count));
    setConversionButtonsEnabled(view, count != 0);
    if (count != view.fileCount()) {
        // The flag goes up before the box changes: unticking raises the click notification, and
        // the handler must then leave the selection the user has just made alone.
        state.SkipUncheck = true;
        SetCheck1Value(view, state, kUnticked);
    } else {
        SetCheck1Value(view, state, kTicked);
    }
}

void Check1Click(MainWindowView& view, MainWindowState& state) {
    const int value = view.check1Value();
    if (value == kTicked) {
        const std::int16_t bound = view.fileCount();
        for (std::int16_t index = 0; index < bound && index < view.fileCount(); ++index) {
            view.setFileSelected(index, true);
            view.yield();
        }
        const std::int16_t count = countSelected(view);
        view.setSelectedCountCaption(std::to_string(count));
        setConversionButtonsEnabled(view, count != 0);
    } else if (value == kUnticked) {
        if (state.SkipUncheck) {
            state.SkipUncheck = false;
            return;
        }
        // Clearing does not yield, so no other handler can run in between.
        const std::int16_t bound = view.fileCount();
        for (std::int16_t index = 0; index < bound; ++index) {
            view.setFileSelected(index, false);
        }
        view.setSelectedCountCaption("0");
        setConversionButtonsEnabled(view, false);
    }
    // A greyed box does nothing.
}

void SetCheck1Value(MainWindowView& view, MainWindowState& state, int value) {
    if (view.setCheck1Value(value)) {
        Check1Click(view, state);
    }
}

void File1MouseUp(MainWindowView& view, MainWindowState& state) {
    recountForTheUser(view, state);
}

void File1KeyboardSelection(MainWindowView& view, MainWindowState& state) {
    recountForTheUser(view, state);
}

}  // namespace core
