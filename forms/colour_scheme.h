#pragma once

#include "forms/form.h"

// Which colours a window's texts are drawn in and on, whatever the desktop's colour scheme. The
// tables fix some colours and leave others to the desktop (the system colours); a fixed text on a
// background that follows a dark scheme, or a scheme's text on a fixed background, would be
// unreadable. So wherever one of the pair is fixed, the other is fixed too (to its value in the
// light scheme the windows were designed on), and where both follow the desktop, the text is
// moved towards black or white just as far as it takes to stay readable.
namespace forms {

// The desktop's colours that the tables name, as 0x00BBGGRR.
struct SystemColours {
    Colour windowText;
    Colour buttonFace;
    Colour highlight;
};

// The light Windows scheme: the fixed partner of a fixed colour where the front end has no
// light scheme of its own to ask.
inline constexpr SystemColours kWindowsLightColours{0x00000000u, 0x00F0F0F0u, 0x00D77800u};

// The contrast the texts keep at least (WCAG's level for body text).
inline constexpr double kReadableContrast = 4.5;

// A designed colour as drawn: a system colour is taken from `system`.
Colour resolve(Colour designed, const SystemColours& system);

// WCAG's contrast ratio of two colours, from 1 (the same) to 21 (black on white).
double contrastRatio(Colour first, Colour second);

struct TextColours {
    Colour text;
    Colour background;
};

// The colours of a label's text and of what it stands on: its own background when it is opaque,
// else its container's (a frame, a picture box, the window).
TextColours textColours(const Window& window, const Control& label, const SystemColours& desktop,
                        const SystemColours& light);

// The background a window or a container control is filled with: a system colour follows the
// desktop, unless a label on it has a fixed text colour, which then fixes it to its light value.
// `container` null: the window's own background.
Colour backgroundColour(const Window& window, const Control* container,
                        const SystemColours& desktop, const SystemColours& light);

}  // namespace forms
