#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/main_window_view.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

// File1: an extended multi-selection list box of a folder's files (click, Shift and Ctrl with
// the mouse or the arrow keys, Space, Ctrl+A). The list box holds no strings (LBS_NODATA): it
// knows only the number of entries and their selection, and draws each visible row from the
// names kept here, so 32,767 entries are listed and selected at once.
class FileList : public ListBox {
public:
    static constexpr std::int16_t kMaxEntries = core::kMaxFileEntries;

    // Messages the list posts to its parent: a mouse button was released over it, or the user
    // changed the selection with the keyboard.
    static constexpr UINT kMouseReleased = WM_APP + 1;
    static constexpr UINT kKeyboardSelection = WM_APP + 2;

    void create(HWND parent, int id, const RECT& bounds, HFONT font);

    // Lists `folderPath`; none selected. A folder that cannot be read lists nothing. `listed`:
    // its files as just read by whoever also needed them (sorted as the listing sorts them), so
    // that the folder is not read twice.
    void setPath(const std::string& folderPath,
                 std::optional<std::vector<std::string>> listed = std::nullopt);
    const std::string& path() const { return path_; }
    void reread() { setPath(path_); }

    std::int16_t entryCount() const { return static_cast<std::int16_t>(names_.size()); }
    const std::string& name(std::int16_t index) const {
        return names_[static_cast<std::size_t>(index)];
    }
    // Files of the folder beyond the list's 32,767 that are not listed.
    std::size_t omitted() const { return omitted_; }
    // Lowers the number of entries the list holds, from the next listing on (a test's folder then
    // need not hold 32,768 files to go beyond it).
    void setLimit(std::int16_t limit) { limit_ = limit; }

    // Whether a mouse button is held down over the list (its selection changes then are counted
    // when the button is released).
    bool mouseButtonHeld() const { return mouseButtonHeld_; }

    void setFont(HFONT font, int itemHeight);
    void measure(MEASUREITEMSTRUCT& item, int itemHeight) const;
    void draw(const DRAWITEMSTRUCT& item) const;

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    WNDPROC listBoxProcedure_ = nullptr;  // the system list box's own window procedure
    std::string path_;
    std::vector<std::string> names_;
    std::vector<std::wstring> shown_;
    std::size_t omitted_ = 0;
    std::int16_t limit_ = kMaxEntries;
    bool mouseButtonHeld_ = false;
};

}  // namespace ui::win32
