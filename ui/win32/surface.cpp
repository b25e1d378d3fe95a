/*
 * Holds the windowless controls of one container as items, built once from the form's table in
 * stacking order. layout places them in pixels at the fonts' DPI, and paint draws them from the
 * bottom of the stack to the top. The setters for caption, width and underline each change one
 * item and return the rectangle the owner must invalidate, so only what changed is repainted.
 * Items point into the form's control table, so the form must outlive the surface. setWidthTwips
 * relies on the DPI kept by the last layout.
 */
#include "ui/win32/surface.h"

#include <algorithm>

#include "ui/win32/colour.h"
#include "ui/win32/geometry.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {
namespace {

// Only these three kinds are painted by the container; every other kind is left out of the items.
bool isWindowless(forms::ControlKind kind) {
    return kind == forms::ControlKind::Label || kind == forms::ControlKind::Shape ||
           kind == forms::ControlKind::ImageArea;
}

// UnionRect ignores an empty rectangle, so a change from or to an empty rectangle still yields the
// right repaint area.
RECT unite(const RECT& a, const RECT& b) {
    RECT both{};
    UnionRect(&both, &a, &b);
    return both;
}

// Selects objects into a DC for the length of a scope.
class Selected {
public:
    // Puts the previously selected object back on destruction, so a brush, pen or font can be
    // deleted once the scope ends without still being selected in the DC.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    ~Selected() { SelectObject(dc_, previous_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace

Surface::Surface(const forms::Window& form, std::string_view container)
    : form_(form), container_(container) {
    for (std::size_t row = 0; row < form.controls.size(); ++row) {
        const forms::Control& control = form.controls[row];
        if (control.container != container || !isWindowless(control.kind)) {
            continue;
        }
        // The row is kept because callers name controls by it; the initial underline comes from
        // the control's own font.
        items_.push_back(Item{row, &control, widen(control.caption),
                              static_cast<double>(control.width),
                              control.look.font != nullptr && control.look.font->underline});
        // One shape drawn in a non-copy mode is enough to make fontOf ask for non-antialiased
        // fonts for every label of the surface.
        if (control.kind == forms::ControlKind::Shape &&
            control.look.drawMode != forms::DrawMode::Copy) {
            rasterShapes_ = true;
        }
    }
}

COLORREF Surface::background() const {
    // An empty container name means the window itself, so no container control is looked up.
    return backgroundRef(form_, container_.empty() ? nullptr : forms::find(form_, container_));
}

HFONT Surface::fontOf(const Item& item, FontSet& fonts) const {
    const forms::Font& font =
        item.control->look.font != nullptr ? *item.control->look.font : *form_.font;
    // A label that a raster-mode shape may cover is drawn without anti-aliasing.
    return fonts.font(font, item.underline, rasterShapes_);
}

void Surface::place(Item& item, FontSet& fonts) const {
    const forms::Control& control = *item.control;
    // Uses the item's current width, so a width set by setWidthTwips survives a relayout.
    item.rect = controlRect(control, fonts.dpi(), item.widthTwips);
    if (control.kind != forms::ControlKind::Label || !control.look.autoSize) {
        return;
    }
    // An auto-size label takes the size of its caption in its font; left and top stay.
    const HDC screen = GetDC(nullptr);
    RECT measured{0, 0, 0, 0};
    {
        const Selected font(screen, fontOf(item, fonts));
        DrawTextW(screen, item.caption.c_str(), static_cast<int>(item.caption.size()), &measured,
                  DT_CALCRECT | DT_SINGLELINE);
        // For an empty caption the height comes from the font's line height, so the label stays
        // one line tall.
        if (item.caption.empty()) {
            TEXTMETRICW metrics{};
            GetTextMetricsW(screen, &metrics);
            measured.bottom = metrics.tmHeight;
        }
    }
    ReleaseDC(nullptr, screen);
    // Example: a label placed at left 10 whose caption measures 57 pixels wide gets right 67.
    item.rect.right = item.rect.left + (measured.right - measured.left);
    item.rect.bottom = item.rect.top + (measured.bottom - measured.top);
}

void Surface::layout(FontSet& fonts) {
    // Keeps the DPI for setWidthTwips, which recomputes a rectangle without a FontSet.
    dpi_ = fonts.dpi();
    for (Item& item : items_) {
        place(item, fonts);
    }
}

void Surface::paint(HDC dc, FontSet& fonts) const {
    // Reverse order draws the first item last, so the topmost control ends up painted over the
    // others.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const Item& item = *it;
        const forms::Control& control = *item.control;
        const forms::Look& look = control.look;
        switch (control.kind) {
            case forms::ControlKind::Label: {
                // Never a fixed colour on one that follows the desktop's scheme, or the other
                // way round: a dark scheme keeps every caption readable.
                const forms::TextColours colours = labelColours(form_, control);
                // A transparent label fills nothing, so what was painted beneath it shows through.
                if (!look.transparent) {
                    const HBRUSH brush = CreateSolidBrush(colourRef(colours.background));
                    FillRect(dc, &item.rect, brush);
                    DeleteObject(brush);
                }
                const Selected font(dc, fontOf(item, fonts));
                // Keeps DrawTextW from filling behind the glyphs, which would cover the fill above
                // or the controls beneath.
                SetBkMode(dc, TRANSPARENT);
                SetTextColor(dc, colourRef(colours.text));
                RECT box = item.rect;
                const UINT align = look.alignment == forms::Alignment::Centre ? DT_CENTER : DT_LEFT;
                DrawTextW(dc, item.caption.c_str(), static_cast<int>(item.caption.size()), &box,
                          align | DT_SINGLELINE | DT_NOCLIP);
                break;
            }
            case forms::ControlKind::Shape: {
                if (item.rect.right <= item.rect.left) {
                    break;  // a shape of width 0 paints nothing
                }
                // The previous mode is kept and restored after the shape, so later items draw in
                // the DC's own mode.
                const int previousMode =
                    SetROP2(dc, look.drawMode == forms::DrawMode::MergePenNot ? R2_MERGEPENNOT
                                                                              : R2_COPYPEN);
                const HBRUSH brush =
                    look.background ? CreateSolidBrush(colourRef(*look.background)) : nullptr;
                // The border takes the look's text colour, or black when there is none; a border
                // of 0 pixels gives no pen.
                const HPEN pen = look.borderPixels > 0
                                     ? CreatePen(PS_SOLID, look.borderPixels,
                                                 colourRef(look.text ? *look.text : 0x00000000u))
                                     : nullptr;
                {
                    const Selected selectedBrush(dc, brush != nullptr ? static_cast<HGDIOBJ>(brush)
                                                                      : GetStockObject(NULL_BRUSH));
                    const Selected selectedPen(
                        dc, pen != nullptr ? static_cast<HGDIOBJ>(pen) : GetStockObject(NULL_PEN));
                    // Without a pen Rectangle leaves out the right and bottom edges.
                    const int grow = pen != nullptr ? 0 : 1;
                    Rectangle(dc, item.rect.left, item.rect.top, item.rect.right + grow,
                              item.rect.bottom + grow);
                }
                // Deleted only after both Selected scopes have put the previous objects back,
                // since a GDI object should not be deleted while it is still selected.
                if (brush != nullptr) {
                    DeleteObject(brush);
                }
                if (pen != nullptr) {
                    DeleteObject(pen);
                }
                SetROP2(dc, previousMode);
                break;
            }
            default:
                break;  // an image area without a picture paints nothing
        }
    }
}

std::optional<std::size_t> Surface::hitTest(POINT point) const {
    for (const Item& item : items_) {
        // Shapes never take the mouse, so a point over a shape falls through to the control
        // beneath it; forward order returns the topmost hit.
        if (item.control->kind != forms::ControlKind::Shape && PtInRect(&item.rect, point)) {
            return item.row;
        }
    }
    return std::nullopt;
}

// Null when the row is not a windowless control of this container.
Surface::Item* Surface::find(std::size_t row) {
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [&](const Item& item) { return item.row == row; });
    return found == items_.end() ? nullptr : &*found;
}

const Surface::Item* Surface::find(std::size_t row) const {
    return const_cast<Surface*>(this)->find(row);
}

RECT Surface::rect(std::size_t row) const {
    const Item* item = find(row);
    // An unknown row gives an empty rectangle, which invalidateCoalesced ignores.
    return item != nullptr ? item->rect : RECT{};
}

std::wstring Surface::caption(std::size_t row) const {
    const Item* item = find(row);
    return item != nullptr ? item->caption : std::wstring{};
}

RECT Surface::setCaption(std::size_t row, std::string_view caption, FontSet& fonts) {
    Item* item = find(row);
    std::wstring wide = widen(caption);
    // An unknown row or an unchanged caption returns an empty rectangle, so the caller repaints
    // nothing.
    if (item == nullptr || item->caption == wide) {
        return RECT{};
    }
    const RECT before = item->rect;
    item->caption = std::move(wide);
    // Only an auto-size label changes size here; any other control gets the same rectangle again.
    place(*item, fonts);
    // Example: a label that shrinks from 80 to 50 pixels wide still repaints the 30 pixels it has
    // left.
    return unite(before, item->rect);
}

RECT Surface::setWidthTwips(std::size_t row, double widthTwips) {
    Item* item = find(row);
    if (item == nullptr) {
        return RECT{};
    }
    const RECT before = item->rect;
    item->widthTwips = widthTwips;
    // Uses the DPI from the last layout; no font is needed because only labels auto-size.
    item->rect = controlRect(*item->control, dpi_, widthTwips);
    return unite(before, item->rect);
}

double Surface::widthTwips(std::size_t row) const {
    const Item* item = find(row);
    return item != nullptr ? item->widthTwips : 0.0;
}

RECT Surface::setUnderline(std::size_t row, bool underline) {
    Item* item = find(row);
    if (item == nullptr || item->underline == underline) {
        return RECT{};
    }
    item->underline = underline;
    // An underline does not change the size, so only the item's own rectangle needs repainting;
    // fontOf picks the new font at the next paint.
    return item->rect;
}

bool Surface::underline(std::size_t row) const {
    const Item* item = find(row);
    return item != nullptr && item->underline;
}

}  // namespace ui::win32
