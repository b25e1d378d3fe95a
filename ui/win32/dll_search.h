#pragma once

namespace ui::win32 {

// Takes the process's current folder out of the folders searched for DLLs. The first window
// loads DLLs on demand (under Wine its graphics driver), and the search would look in the current
// folder first: on a share whose server has stopped answering, that look waits for the server.
// Call it first thing, before any window is made.
void keepCurrentFolderOutOfDllSearch();

}  // namespace ui::win32
