#pragma once

#include <windows.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "forms/form.h"
#include "ui/win32/font_set.h"

namespace ui::win32 {

// The identifier of the native control of a table row: this base plus the row. None is IDOK or
// IDCANCEL, which the dialog manager sends for Enter and Esc.
inline constexpr int kFirstControlId = 100;

constexpr int controlId(std::size_t row) {
    return kFirstControlId + static_cast<int>(row);
}

// The row of a control identifier in `form`, or nothing for an identifier of no row.
std::optional<std::size_t> rowOfControlId(const forms::Window& form, int id);

// The position of a row of forms::MainControl or forms::AboutControl in its table.
template <class Row>
constexpr std::size_t rowIndex(Row row) {
    return static_cast<std::size_t>(row);
}

// Makes the native window of a control whose kind needs more than the table gives (a list over
// the system's volumes, a pane that paints its own controls), or returns nullptr to let the
// builder make the standard control of the kind (push button, check box).
using MakeControl = std::function<HWND(const forms::Control& control, int id, const RECT& bounds)>;

// Builds the native controls of `form` that lie directly in `window`, each at its row's
// rectangle at the fonts' DPI, with the row's caption, the window's font and control identifier
// controlId(row). They are made in tab order, which is also their order for the dialog manager's
// Tab and its search for an access key. Returns one handle per row, in table order: nullptr for
// a row that its container paints (labels, shapes, image areas, the controls inside a pane).
std::vector<HWND> buildForm(HWND window, const forms::Window& form, FontSet& fonts,
                            const MakeControl& make);

}  // namespace ui::win32
