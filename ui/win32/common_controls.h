#pragma once

namespace ui::win32 {

// Loads the common controls of version 6 (the list view's tool tips and the themed buttons) once
// per process; every window of the program needs them.
void initialiseCommonControls();

}  // namespace ui::win32
