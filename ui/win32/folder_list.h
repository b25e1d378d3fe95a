#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/folder_row.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

// Dir1: the rows it is given, each a folder icon (open or closed) indented by its depth and the
// folder's name. A double click or Enter on a row tells the parent (kFolderListRowOpened with
// the row), which decides what opening it means.
class FolderList : public ListBox {
public:
    void create(HWND parent, int id, const RECT& bounds, HFONT font);

    // Shows these rows with `currentRow` as the current one.
    void show(std::vector<core::FolderRow> rows, std::size_t currentRow);
    const std::vector<core::FolderRow>& rows() const { return rows_; }
    // The path of the current row as shown; empty before any row is shown.
    std::string path() const;
    // A row's name as shown and as a screen reader reads it; nothing past the end.
    std::optional<std::wstring> shownName(long index) const;

    void setFont(HFONT font, int itemHeight, int dpi);
    void draw(const DRAWITEMSTRUCT& item) const;

    LRESULT subclassed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    void opened(int index);

    std::vector<core::FolderRow> rows_;
    std::vector<std::wstring> shown_;  // each row's name as drawn
    std::size_t currentRow_ = 0;
    int dpi_ = 96;
};

}  // namespace ui::win32
