#pragma once

#include "core/main_window_state.h"
#include "core/main_window_view.h"

namespace core {

// Counts File1's selected entries and sets Mess2, the two conversion buttons and Check1 (with
// SkipUncheck) from the count. Yields once per entry.
void CountSelectedFiles(MainWindowView& view, MainWindowState& state);

// The click handler of Check1: ticked selects every entry and recounts; unticked clears the
// selection unless SkipUncheck is set, in which case it only clears the flag; greyed does nothing.
void Check1Click(MainWindowView& view, MainWindowState& state);

// Sets Check1's value as the program does: a value that differs from the box's raises the box's
// click notification, so Check1Click runs before this returns; the same value does nothing.
void SetCheck1Value(MainWindowView& view, MainWindowState& state, int value);

// The mouse-button-released handler of File1: a recount, whatever the button, keys and position.
// A release while an earlier recount of the user's is still yielding is counted once that one has
// ended, so that the last recount always sees the selection as it then stands.
void File1MouseUp(MainWindowView& view, MainWindowState& state);

// File1's selection was changed with the keyboard (Ctrl+A, Shift with the arrows, Space, Ctrl+Space
// ...): the same recount as a mouse release, so that Mess2, the two conversion buttons and Check1
// follow the list whichever way the user selected. The list reports only changes that a key made,
// never those of the program (Check1Click, a run, a re-read) nor those of a mouse drag, whose
// release recounts.
void File1KeyboardSelection(MainWindowView& view, MainWindowState& state);

}  // namespace core
