#pragma once

#include <QColor>
#include <QPalette>

#include "forms/colour_scheme.h"

// The desktop's colours in the terms of forms/colour_scheme.h, which decides what every text is
// drawn in and on.
namespace ui::qt {

// The system colours the tables name, as `palette` has them.
forms::SystemColours systemColoursOf(const QPalette& palette);

// The light scheme the windows were designed on: the style's own standard palette, which is what
// the windows show on a desktop without a colour scheme of its own.
forms::SystemColours lightColours();

QColor toQColor(forms::Colour colour);

}  // namespace ui::qt
