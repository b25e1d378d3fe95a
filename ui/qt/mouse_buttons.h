#pragma once

#include <Qt>

#include "core/mouse_button.h"

namespace ui::qt {

// The button of a Qt mouse event as the window's handlers look at it.
inline core::MouseButton mouseButtonOf(Qt::MouseButton button) {
    switch (button) {
        case Qt::LeftButton:
            return core::MouseButton::Left;
        case Qt::RightButton:
            return core::MouseButton::Right;
        case Qt::MiddleButton:
            return core::MouseButton::Middle;
        default:
            return core::MouseButton::Other;
    }
}

}  // namespace ui::qt
