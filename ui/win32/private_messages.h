#pragma once

#include <windows.h>

namespace ui::win32 {

// The program's own window messages, one list for the whole front end so that no two share a
// number.
enum PrivateMessage : UINT {
    // Sent by the message loops to a top-level window of ours with the MSG* in lParam, before the
    // dialog manager sees it; the window returns TRUE when it has taken the message (the access
    // keys of its labels).
    kPreTranslate = WM_APP + 1,
    // Posted by File1 to its parent: a mouse button was released over it.
    kFileListMouseReleased,
    // Posted by File1 to its parent: a key changed its selection.
    kFileListKeyboardSelection,
    // Posted by the main window to itself: one recount for the selection keys pending.
    kRecount,
    // Sent by Dir1 to its parent: the user opened the row in wParam (double click or Enter).
    kFolderListRowOpened,
};

}  // namespace ui::win32
