#pragma once

#include <windows.h>

#include <shellapi.h>

#include <map>
#include <tuple>

#include "forms/form.h"

// How the forms' data becomes Win32 drawing objects: colours, fonts at a DPI, and twips geometry
// in pixels at a DPI.
namespace ui::win32 {

// A designed colour as a COLORREF; a system colour (high bit set) is the system's current one.
COLORREF colourRef(forms::Colour colour);

// Twips to pixels at `dpi` (15 twips a pixel at 96 DPI).
int pixels(double twips, int dpi);

// A control's rectangle in its container's client area, in pixels at `dpi`; `widthTwips` replaces
// the designed width (a shape whose width the program sets).
RECT controlRect(const forms::Control& control, int dpi);
RECT controlRect(const forms::Control& control, int dpi, double widthTwips);

// The outer size of a window of these styles whose client area is `clientWidth` x `clientHeight`
// pixels, with its frame measured at `dpi` where the system can (Windows 10 and later).
SIZE windowSizeFor(int clientWidth, int clientHeight, DWORD style, DWORD exStyle, int dpi);

// The DPI of the monitor a window is on (per-monitor aware where the system offers it), else the
// system's.
int windowDpi(HWND hwnd);

// The system's small stock icon `id` (a folder, a kind of drive); where the system has no stock
// icons (Wine), the same icon from the shell's own resources, which number them one above the
// stock id. Null when neither has it: the caller then asks the shell for a path's icon, which
// first builds the shell's whole image list (some 20 ms under Wine). A new icon each call: the
// caller keeps it.
HICON stockSmallIcon(SHSTOCKICONID id);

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
