#pragma once

#include <windows.h>

#include "ui/win32/font_set.h"
#include "ui/win32/surface.h"

namespace ui::win32 {

// Paints a surface's background and controls into `dc`, whose area is `client`.
void renderSurface(HDC dc, const RECT& client, const Surface& surface, FontSet& fonts);

// Paints a surface into a window's update region, through an off-screen bitmap so that nothing
// flickers.
void paintSurface(HWND hwnd, const Surface& surface, FontSet& fonts);

}  // namespace ui::win32
