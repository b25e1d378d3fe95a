#pragma once

#include <windows.h>

#include "forms/colour_scheme.h"
#include "forms/form.h"

namespace ui::win32 {

// A designed colour as a COLORREF; a system colour (high bit set) is the system's current one.
COLORREF colourRef(forms::Colour colour);

// The desktop's current colours that the windows' tables name.
forms::SystemColours desktopColours();

// A label's text and background colours on the desktop's scheme as it is now, kept readable
// (see forms::textColours), and the background of a window (`container` null) or a container.
forms::TextColours labelColours(const forms::Window& form, const forms::Control& label);
COLORREF backgroundRef(const forms::Window& form, const forms::Control* container);

}  // namespace ui::win32
