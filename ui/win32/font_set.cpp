/*
 * Creates GDI fonts for one DPI on first request and caches them by the Font object's address and
 * two flags. Changing the DPI, or destroying the set, deletes every font made so far.
 */
#include "ui/win32/font_set.h"

#include "ui/win32/win_gui.h"

namespace ui::win32 {

FontSet::~FontSet() {
    // Reuses setDpi() to delete every cached font.
    setDpi(dpi_);
}

void FontSet::setDpi(int dpi) {
    for (auto& entry : fonts_) {
        DeleteObject(entry.second);
    }
    fonts_.clear();
    dpi_ = dpi;
}

HFONT FontSet::font(const forms::Font& font, bool underline, bool crisp) {
    // The key is the Font's address, not its fields: two Font objects with equal fields get
    // separate HFONTs, and the Font must stay at one address.
    const auto key = std::make_tuple(static_cast<const void*>(&font), underline, crisp);
    if (const auto found = fonts_.find(key); found != fonts_.end()) {
        return found->second;
    }
    const std::wstring face = widen(font.face);
    // A negative height asks for character height. For example, 9 points at 96 DPI is -MulDiv(9,
    // 96, 72) = -12 pixels.
    const HFONT made =
        CreateFontW(-MulDiv(font.points, dpi_, 72), 0, 0, 0, FW_NORMAL, font.italic ? TRUE : FALSE,
                    (font.underline || underline) ? TRUE : FALSE, FALSE,
                    static_cast<DWORD>(font.charset), OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    static_cast<DWORD>(crisp ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY),
                    DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    fonts_.emplace(key, made);
    return made;
}

}  // namespace ui::win32
