#pragma once

#include <windows.h>

#include <map>
#include <tuple>

#include "forms/form.h"

namespace ui::win32 {

// The fonts of one window at one DPI, made on first use and kept until the set is destroyed.
class FontSet {
public:
    FontSet() = default;
    explicit FontSet(int dpi) : dpi_(dpi) {}
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    int dpi() const { return dpi_; }
    // Drops every font and makes new ones at `dpi` from now on.
    void setDpi(int dpi);

    // `crisp`: without anti-aliasing, for text that a raster operation is drawn over (every
    // pixel of it then is either the text colour or what lies beneath, no fringe in between).
    HFONT font(const forms::Font& font, bool underline = false, bool crisp = false);

private:
    int dpi_ = 96;
    std::map<std::tuple<const void*, bool, bool>, HFONT> fonts_;
};

}  // namespace ui::win32
