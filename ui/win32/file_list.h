#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/win32/win_gui.h"

namespace ui::win32 {

// File1: an extended multi-selection list box of a folder's files (click, Shift and Ctrl with
// the mouse or the arrow keys, Space, Ctrl+A). The list box holds no strings (LBS_NODATA): it
// knows only the number of entries and their selection, and draws each visible row from the
// names kept here, so 32,767 entries are listed and selected at once. It tells its parent of a
// mouse button released over it (kFileListMouseReleased) and of a selection that a key changed
// (kFileListKeyboardSelection).
class FileList : public ListBox {
public:
    void create(HWND parent, int id, const RECT& bounds, HFONT font);

    // Shows these names, in this order, none selected.
    void show(std::vector<std::string> names);

    std::int16_t entryCount() const { return static_cast<std::int16_t>(names_.size()); }
    // An entry's selection, read and set straight through the list box's own procedure: a
    // message to a subclassed window first looks its subclass up as a window property, which
    // under Wine is a round trip to the wineserver (13 us instead of 0.5 us), and a run reads
    // every entry's selection. The subclass takes none of these messages.
    bool isSelected(int index) const {
        return CallWindowProcW(listBoxProcedure_, hwnd_, LB_GETSEL, static_cast<WPARAM>(index), 0) >
               0;
    }
    void setSelected(int index, bool selected) {
        CallWindowProcW(listBoxProcedure_, hwnd_, LB_SELITEMRANGE, selected ? TRUE : FALSE,
                        MAKELPARAM(index, index));
    }
    const std::string& name(std::int16_t index) const {
        return names_[static_cast<std::size_t>(index)];
    }
    // An entry's name as shown and as a screen reader reads it; nothing past the end.
    std::optional<std::wstring> shownName(long index) const;

    // Whether a mouse button is held down over the list (its selection changes then are counted
    // when the button is released).
    bool mouseButtonHeld() const { return mouseButtonHeld_; }

    void setFont(HFONT font, int itemHeight);
    void draw(const DRAWITEMSTRUCT& item) const;

    LRESULT subclassed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    WNDPROC listBoxProcedure_ = nullptr;  // the list box class's own procedure
    std::vector<std::string> names_;
    std::vector<std::wstring> shown_;
    bool mouseButtonHeld_ = false;
};

}  // namespace ui::win32
