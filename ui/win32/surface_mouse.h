#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>

#include "core/mouse_button.h"
#include "ui/win32/surface.h"

namespace ui::win32 {

// What a surface reports of the mouse, by the rows of its controls: a button pressed over one of
// them (the message, WM_LBUTTONDOWN, WM_RBUTTONDOWN or WM_MBUTTONDOWN) and a move over one or,
// with nothing, over the bare background.
struct SurfaceEvents {
    std::function<void(std::size_t row, UINT message)> press;
    std::function<void(std::optional<std::size_t> row)> move;
};

// The button of a press message as the handlers see it.
core::MouseButton pressedButton(UINT message);

// The mouse messages every window with a surface handles alike; true when `message` was one.
bool handleSurfaceMouse(HWND hwnd, const Surface& surface, const SurfaceEvents& events,
                        UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);

}  // namespace ui::win32
