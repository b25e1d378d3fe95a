/*
 * Turns the forms layer's colours into COLORREFs, reading the desktop's system colours anew on
 * each call so that a scheme change shows, and hands them with the light Windows table to the
 * forms colour rules.
 */
#include "ui/win32/colour.h"

namespace ui::win32 {

COLORREF colourRef(forms::Colour colour) {
    if (forms::isSystemColour(colour)) {
        // The low byte holds the system colour's index.
        return GetSysColor(static_cast<int>(colour & 0xFFu));
    }
    return RGB(forms::red(colour), forms::green(colour), forms::blue(colour));
}

forms::SystemColours desktopColours() {
    // A COLORREF is 0x00BBGGRR, as forms::Colour is.
    return forms::SystemColours{GetSysColor(COLOR_WINDOWTEXT), GetSysColor(COLOR_BTNFACE),
                                GetSysColor(COLOR_HIGHLIGHT)};
}

forms::TextColours labelColours(const forms::Window& form, const forms::Control& label) {
    return forms::textColours(form, label, desktopColours(), forms::kWindowsLightColours);
}

COLORREF backgroundRef(const forms::Window& form, const forms::Control* container) {
    return colourRef(
        forms::backgroundColour(form, container, desktopColours(), forms::kWindowsLightColours));
}

}  // namespace ui::win32
