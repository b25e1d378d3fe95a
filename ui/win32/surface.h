#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "forms/form.h"
#include "ui/win32/look.h"

// The controls of a container that are no windows of their own: labels, shapes and image areas.
// Their container paints them, in stacking order, and asks which of them lies under the pointer.
// Being painted by the container, a transparent label shows exactly what lies beneath it.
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

    // The topmost control under `point` that takes the mouse (image areas and labels), or nullptr.
    const forms::Control* hitTest(POINT point) const;

    bool has(std::string_view name) const { return find(name) != nullptr; }
    // The control's rectangle in the container's client area, in pixels.
    RECT rect(std::string_view name) const;
    std::wstring caption(std::string_view name) const;
    // Sets a label's caption (UTF-8, "&" marks the access letter); an auto-size label then takes
    // its size. Returns the area to repaint (old and new rectangles), empty when nothing changed.
    RECT setCaption(std::string_view name, std::string_view caption, FontSet& fonts);
    // A shape's width in twips, as the program sets it.
    RECT setWidthTwips(std::string_view name, double widthTwips);
    double widthTwips(std::string_view name) const;
    // A label's underline (the about window's link).
    RECT setUnderline(std::string_view name, bool underline);
    bool underline(std::string_view name) const;

    struct Item {
        const forms::Control* control;
        std::wstring caption;  // as the window stores it, "&" included
        double widthTwips;
        bool underline = false;
        RECT rect{};
    };
    const std::vector<Item>& items() const { return items_; }

private:
    Item* find(std::string_view name);
    const Item* find(std::string_view name) const;
    void place(Item& item, FontSet& fonts) const;
    HFONT fontOf(const Item& item, FontSet& fonts) const;

    const forms::Window& form_;
    std::string_view container_;
    std::vector<Item> items_;  // in stacking order: the first lies on top
    bool rasterShapes_ = false;
    int dpi_ = 96;
};

}  // namespace ui::win32
