/*
 * Creates a form window's native controls from its control table. Rows painted by a container are
 * skipped. The rest are made in tab-index order, so creation order, and with it the dialog
 * manager's Tab order, follows tabIndex. Each row is offered first to the caller's factory and
 * falls back to a standard button or check box. Control identifiers are the row plus a fixed base,
 * which rowOfControlId() reverses.
 */
#include "ui/win32/form_builder.h"

#include <algorithm>

#include "ui/win32/geometry.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {
namespace {

bool isNative(const forms::Control& control) {
    switch (control.kind) {
        case forms::ControlKind::Label:
        case forms::ControlKind::Shape:
        case forms::ControlKind::ImageArea:
            return false;
        default:
            // Any other kind is native only when it lies directly in the window; a row inside a
            // container is painted by that container.
            return control.container.empty();
    }
}

HWND makeStandardControl(HWND window, const forms::Control& control, int id, const RECT& bounds,
                         HFONT font) {
    CreateControlArgs args;
    args.parent = window;
    args.className = L"BUTTON";
    args.text = widen(control.caption);
    args.bounds = bounds;
    args.id = id;
    args.font = font;
    switch (control.kind) {
        case forms::ControlKind::CommandButton:
            // A button that is not the window's default one tells of its focus, so that the
            // window can show it as the one Enter presses while it has the focus.
            args.style = WS_TABSTOP |
                         (control.defaultButton ? BS_DEFPUSHBUTTON : (BS_PUSHBUTTON | BS_NOTIFY));
            break;
        case forms::ControlKind::CheckBox:
            // Three states that the program sets itself: a click only reports the click.
            args.style = WS_TABSTOP | BS_3STATE;
            break;
        default:
            // Other kinds get no standard control, so their handle stays nullptr unless the
            // factory made one.
            return nullptr;
    }
    return createControl(args);
}

}  // namespace

std::optional<std::size_t> rowOfControlId(const forms::Window& form, int id) {
    // Valid identifiers run from kFirstControlId to one below kFirstControlId + size. With three
    // controls that is 100 to 102, and 103 gives nothing.
    if (id < kFirstControlId || id >= controlId(form.controls.size())) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(id - kFirstControlId);
}

std::vector<HWND> buildForm(HWND window, const forms::Window& form, FontSet& fonts,
                            const MakeControl& make) {
    std::vector<std::size_t> rows;
    for (std::size_t row = 0; row < form.controls.size(); ++row) {
        if (isNative(form.controls[row])) {
            rows.push_back(row);
        }
    }
    // A stable sort keeps table order among rows with equal tabIndex.
    std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
        return form.controls[a].tabIndex < form.controls[b].tabIndex;
    });

    std::vector<HWND> handles(form.controls.size(), nullptr);
    // One font serves every standard control. It stays owned by the FontSet.
    const HFONT font = fonts.font(*form.font);
    for (const std::size_t row : rows) {
        const forms::Control& control = form.controls[row];
        const RECT bounds = controlRect(control, fonts.dpi());
        // An empty factory, or one that returns nullptr, falls back to the standard control of the
        // kind.
        HWND made = make ? make(control, controlId(row), bounds) : nullptr;
        if (made == nullptr) {
            made = makeStandardControl(window, control, controlId(row), bounds, font);
        }
        handles[row] = made;
    }
    return handles;
}

}  // namespace ui::win32
