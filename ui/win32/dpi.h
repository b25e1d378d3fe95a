#pragma once

#include <windows.h>

namespace ui::win32 {

// The DPI of the monitor a window is on (per-monitor aware where the system offers it), else the
// system's.
int windowDpi(HWND hwnd);

}  // namespace ui::win32
