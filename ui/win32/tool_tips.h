#pragma once

#include <windows.h>

#include "ui/win32/surface.h"

namespace ui::win32 {

// A tool-tip window for the windows of one top-level window.
HWND createToolTips(HWND owner);
// Gives every control of `surface` that has a tool tip a tool over its rectangle in `container`;
// called again after a change of layout, it moves the tools.
void setToolTips(HWND tips, HWND container, const Surface& surface);

}  // namespace ui::win32
