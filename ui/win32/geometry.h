#pragma once

#include <windows.h>

#include "forms/form.h"

// The forms' twips geometry in pixels at a DPI, and the outer size of a window around it.
namespace ui::win32 {

// Twips to pixels at `dpi` (15 twips a pixel at 96 DPI).
int pixels(double twips, int dpi);

// A control's rectangle in its container's client area, in pixels at `dpi`; `widthTwips` replaces
// the designed width (a shape whose width the program sets).
RECT controlRect(const forms::Control& control, int dpi);
RECT controlRect(const forms::Control& control, int dpi, double widthTwips);

// The outer size of a window of these styles whose client area is `clientWidth` x `clientHeight`
// pixels, with its frame measured at `dpi` where the system can (Windows 10 and later).
SIZE windowSizeFor(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);

}  // namespace ui::win32
