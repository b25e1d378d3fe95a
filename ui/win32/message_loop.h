#pragma once

#include <windows.h>

#include <string>

#include "ui/win32/private_messages.h"

// The message loops of the program: the main one, a modal window's, and the yield of a long
// loop. Every one of them hands a message for one of our windows first to that window's own
// keyboard handling (kPreTranslate: the access keys of its labels) and then to the dialog manager
// (IsDialogMessageW: Tab, Shift+Tab, Enter, Space and the access keys of its buttons).
namespace ui::win32 {

// Registers a top-level window class as one of ours, so that its keys go through the dialog
// manager.
void registerTopLevelClass(const wchar_t* className);

// Dispatches one message as every loop of the program does.
void dispatch(MSG& message);

// Dispatches every pending message and returns. False when the quit message came; it is posted
// again so that the loop that owns it sees it too.
bool dispatchPending();

// Dispatches only the pending paint messages: keeps windows painted while the program waits for
// something, without taking any input.
void dispatchPaintOnly();

// The main loop: runs until the quit message and returns its exit code.
int runMessageLoop();

}  // namespace ui::win32
