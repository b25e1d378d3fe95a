#pragma once

#include <windows.h>

#include "forms/form.h"

namespace ui::win32 {

// A designed colour as a COLORREF; a system colour (high bit set) is the system's current one.
COLORREF colourRef(forms::Colour colour);

}  // namespace ui::win32
