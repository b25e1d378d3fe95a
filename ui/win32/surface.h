#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "ui/win32/font_set.h"

// The controls of a container that are no windows of their own: labels, shapes and image areas.
// Their container paints them, in stacking order, and asks which of them lies under the pointer.
// Being painted by the container, a transparent label shows exactly what lies beneath it. A
// control is named by its row in the form's table.
namespace ui::win32 {

class Surface {
public:
    // The windowless controls of `form` that lie directly in `container` ("" for the window).
    Surface(const forms::Window& form, std::string_view container);

    // The fonts of the window at its DPI; auto-size labels take their caption's size in them.
    void layout(FontSet& fonts);

    // The container's own background.
    COLORREF background() const;

    // Paints every control from the bottom of the stack to the top, over the background.
    void paint(HDC dc, FontSet& fonts) const;

    // The row of the topmost control under `point` that takes the mouse (image areas and
    // labels), or nothing.
    std::optional<std::size_t> hitTest(POINT point) const;

    bool has(std::size_t row) const { return find(row) != nullptr; }
    const forms::Control& control(std::size_t row) const { return form_.controls[row]; }
    // The control's rectangle in the container's client area, in pixels.
    RECT rect(std::size_t row) const;
    std::wstring caption(std::size_t row) const;
    // Sets a label's caption (UTF-8, "&" marks the access letter); an auto-size label then takes
    // its size. Returns the area to repaint (old and new rectangles), empty when nothing changed.
    RECT setCaption(std::size_t row, std::string_view caption, FontSet& fonts);
    // A shape's width in twips, as the program sets it.
    RECT setWidthTwips(std::size_t row, double widthTwips);
    double widthTwips(std::size_t row) const;
    // A label's underline (the about window's link).
    RECT setUnderline(std::size_t row, bool underline);
    bool underline(std::size_t row) const;

    struct Item {
        std::size_t row;
        const forms::Control* control;
        std::wstring caption;  // as the window stores it, "&" included
        double widthTwips;
        bool underline = false;
        RECT rect{};
    };
    const std::vector<Item>& items() const { return items_; }

private:
    Item* find(std::size_t row);
    const Item* find(std::size_t row) const;
    void place(Item& item, FontSet& fonts) const;
    HFONT fontOf(const Item& item, FontSet& fonts) const;

    const forms::Window& form_;
    std::string_view container_;
    std::vector<Item> items_;  // in stacking order: the first lies on top
    bool rasterShapes_ = false;
    int dpi_ = 96;
};

}  // namespace ui::win32
