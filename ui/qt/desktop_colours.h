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
// the windows show on a desktop without a colour scheme of its own. A platform theme hands the
// style its own palette as the standard one (GTK's dark Adwaita gives a dark one); then the
// style's built-in light colours stand in.
forms::SystemColours lightColours();

// Fusion's own light colours: what its standard palette holds without a platform theme.
inline constexpr forms::SystemColours kFusionLightColours{0x00000000u, 0x00EFEFEFu, 0x00C68C30u};

QColor toQColor(forms::Colour colour);

}  // namespace ui::qt
