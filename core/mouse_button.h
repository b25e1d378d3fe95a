#pragma once

namespace core {

// The mouse button of a press, as far as the handlers look at it.
enum class MouseButton {
    Left,
    Right,
    Middle,
    Other,
};

}  // namespace core
