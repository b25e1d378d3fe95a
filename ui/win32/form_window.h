#pragma once

#include <windows.h>

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "ui/win32/accessible_annotation.h"
#include "ui/win32/font_set.h"
#include "ui/win32/form_builder.h"
#include "ui/win32/pane.h"
#include "ui/win32/surface.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

// A top-level window built from a form's table: its own surface (the labels and shapes it
// paints), a pane for each frame and picture box, and the native controls, all reached by their
// rows. What both windows do alike is here once: painting, the surfaces' mouse, the look-up of
// the surface that holds a row, and a change of DPI.
class FormWindow : public Window {
public:
    int dpi() const { return fonts_.dpi(); }

    // The native window of a row, or nullptr for a row that its container paints.
    HWND controlHandle(std::size_t row) const;
    // A row's rectangle within its container's client area, in pixels.
    RECT controlRect(std::size_t row) const;
    // A label's caption as shown ("&" marks the access letter); empty for other rows.
    std::wstring caption(std::size_t row) const;

protected:
    FormWindow(const forms::Window& form, int dpi);
    ~FormWindow() override;

    // Hides focus rectangles and access-key underlines until the keyboard is used, unless the
    // window was opened from the keyboard, as the dialog manager does for every dialog it makes.
    void initialiseKeyboardCues();
    // Destroys the window without a word to this object (which is being destroyed itself).
    void destroyWindow();
    // Builds the native controls and the panes (see buildForm); `make` makes the rows whose kind
    // needs more than the table gives.
    void buildControls(const MakeControl& make);
    // Lays everything out again at `dpi`: fonts, surfaces, controls (placeControl), panes, tips.
    void applyDpi(int dpi);
    // Moves a native control of the window to its row's rectangle and gives it the window's
    // font; a window whose controls need more (the lists' item heights) does that here.
    virtual void placeControl(std::size_t row, HWND native, const RECT& bounds, HFONT font);
    // A mouse button pressed over a windowless control of any surface of the window, and a move
    // over the window's own surface (nothing: its bare background).
    virtual void onSurfacePress(std::size_t /*row*/, UINT /*message*/) {}
    virtual void onSurfaceMove(std::optional<std::size_t> /*row*/) {}

    // The surface that paints `row`: the window's own or a pane's; nullptr for a native control.
    Surface* surfaceOf(std::size_t row);
    const Surface* surfaceOf(std::size_t row) const;
    Pane* pane(std::size_t row) const;
    // Sets a label's caption and repaints what changed.
    void setCaption(std::size_t row, std::string_view text);
    // Repaints `area` of the container that paints `row`.
    void invalidateRow(std::size_t row, const RECT& area);

    // The messages every form window handles alike; the rest go to the system's default.
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

    const forms::Window& form_;
    // Taken back when the window is destroyed, before the controls and lists it names go.
    AccessibleAnnotation accessibility_;
    FontSet fonts_;
    Surface surface_;
    std::vector<HWND> controls_;  // by row; nullptr where a container paints the row
    HWND tips_ = nullptr;

private:
    // The surface that paints a row, and the pane it belongs to (nullptr: the window's own).
    struct Holder {
        Surface* surface = nullptr;
        Pane* pane = nullptr;
    };
    Holder holderOf(std::size_t row) const;
    void onDpiChanged(int dpi, const RECT& suggested);

    std::map<std::size_t, std::unique_ptr<Pane>> panes_;  // by row
};

}  // namespace ui::win32
