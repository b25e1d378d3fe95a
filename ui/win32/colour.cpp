#include "ui/win32/colour.h"

namespace ui::win32 {

COLORREF colourRef(forms::Colour colour) {
    if (forms::isSystemColour(colour)) {
        return GetSysColor(static_cast<int>(colour & 0xFFu));
    }
    return RGB(forms::red(colour), forms::green(colour), forms::blue(colour));
}

}  // namespace ui::win32
