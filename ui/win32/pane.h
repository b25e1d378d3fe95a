#pragma once

#include <windows.h>

#include <chrono>
#include <functional>

#include "ui/win32/font_set.h"
#include "ui/win32/surface.h"
#include "ui/win32/surface_mouse.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

// A borderless container window that paints its windowless controls: the banner Frame1 and the
// meter Picture1. A pane that can take the focus is a tab stop.
class Pane : public Window {
public:
    static constexpr wchar_t kClassName[] = L"OrvantaPane";

    Pane(const forms::Window& form, const forms::Control& control, FontSet& fonts,
         SurfaceEvents events = {});

    void create(HWND parent, int id);
    const forms::Control& control() const { return control_; }
    Surface& surface() { return surface_; }
    const Surface& surface() const { return surface_; }

    // Repaints `area` now when the last paint is a frame ago or more, else once the frame is over:
    // a run that changes the meter after every entry paints it at most once a frame, and a run
    // whose every rename takes a second still paints it after every entry.
    void invalidateCoalesced(const RECT& area);
    // How many times the pane has painted.
    long long paints() const { return paints_; }
    // Paints the pane as it is now into `dc` (a bitmap of the pane's client size).
    void render(HDC dc) const;

    void relayout();

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static constexpr UINT_PTR kFrameTimer = 1;
    static constexpr std::chrono::milliseconds kFrame{16};

    const forms::Window& form_;
    const forms::Control& control_;
    FontSet& fonts_;
    Surface surface_;
    SurfaceEvents events_;
    std::chrono::steady_clock::time_point lastPaint_{};
    bool framePending_ = false;
    long long paints_ = 0;
};

}  // namespace ui::win32
