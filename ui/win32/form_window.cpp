#include "ui/win32/form_window.h"

#include "ui/win32/geometry.h"
#include "ui/win32/surface_painting.h"
#include "ui/win32/tool_tips.h"

namespace ui::win32 {

FormWindow::FormWindow(const forms::Window& form, int dpi)
    : form_(form), fonts_(dpi), surface_(form, "") {}

FormWindow::~FormWindow() {
    destroyWindow();
    if (tips_ != nullptr) {
        DestroyWindow(tips_);
    }
}

void FormWindow::destroyWindow() {
    accessibility_.clear();
    if (hwnd_ != nullptr) {
        // Detached first: the window's last messages reach no object that is going.
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
}

void FormWindow::initialiseKeyboardCues() {
    // DefWindowProc passes the state on to every child (WM_UPDATEUISTATE); IsDialogMessageW in
    // the message loop shows the cues again at the first Tab, arrow or Alt.
    SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
}

HWND FormWindow::controlHandle(std::size_t row) const {
    return row < controls_.size() ? controls_[row] : nullptr;
}

Pane* FormWindow::pane(std::size_t row) const {
    const auto found = panes_.find(row);
    return found != panes_.end() ? found->second.get() : nullptr;
}

// The one look-up of the container that paints a row: the window itself or one of its panes.
FormWindow::Holder FormWindow::holderOf(std::size_t row) const {
    if (surface_.has(row)) {
        return Holder{const_cast<Surface*>(&surface_), nullptr};
    }
    for (const auto& [paneRow, owned] : panes_) {
        if (owned->surface().has(row)) {
            return Holder{&owned->surface(), owned.get()};
        }
    }
    return Holder{};
}

Surface* FormWindow::surfaceOf(std::size_t row) {
    return holderOf(row).surface;
}

const Surface* FormWindow::surfaceOf(std::size_t row) const {
    return holderOf(row).surface;
}

RECT FormWindow::controlRect(std::size_t row) const {
    if (const Surface* surface = surfaceOf(row)) {
        return surface->rect(row);
    }
    const HWND native = controlHandle(row);
    return native != nullptr ? boundsInParent(native) : RECT{};
}

std::wstring FormWindow::caption(std::size_t row) const {
    const Surface* surface = surfaceOf(row);
    return surface != nullptr ? surface->caption(row) : std::wstring{};
}

void FormWindow::setCaption(std::size_t row, std::string_view text) {
    if (Surface* surface = surfaceOf(row)) {
        invalidateRow(row, surface->setCaption(row, text, fonts_));
    }
}

void FormWindow::invalidateRow(std::size_t row, const RECT& area) {
    if (IsRectEmpty(&area)) {
        return;
    }
    const Holder holder = holderOf(row);
    if (holder.pane == nullptr) {
        InvalidateRect(hwnd_, &area, FALSE);
        return;
    }
    // A meter changed after every entry of a run paints at most once a frame.
    holder.pane->invalidateCoalesced(area);
    // An auto-size label may have grown under its tool tip.
    setToolTips(tips_, holder.pane->hwnd(), holder.pane->surface());
}

void FormWindow::buildControls(const MakeControl& make) {
    surface_.layout(fonts_);
    tips_ = createToolTips(hwnd_);
    controls_ = buildForm(hwnd_, form_, fonts_,
                          [this, &make](const forms::Control& control, int id, const RECT& bounds) {
                              if (control.kind != forms::ControlKind::Frame &&
                                  control.kind != forms::ControlKind::PictureBox) {
                                  return make ? make(control, id, bounds) : HWND{nullptr};
                              }
                              const std::size_t row = *rowOfControlId(form_, id);
                              auto made = std::make_unique<Pane>(
                                  form_, control, fonts_,
                                  SurfaceEvents{[this](std::size_t pressed, UINT message) {
                                                    onSurfacePress(pressed, message);
                                                },
                                                {}});
                              made->create(hwnd_, id);
                              const HWND native = made->hwnd();
                              panes_[row] = std::move(made);
                              return native;
                          });
    setToolTips(tips_, hwnd_, surface_);
    for (const auto& [row, owned] : panes_) {
        setToolTips(tips_, owned->hwnd(), owned->surface());
    }
    // Lists and the meter have no caption of their own, and the labels that name them are no
    // windows a screen reader could find: each native control is named from the table.
    for (std::size_t row = 0; row < controls_.size(); ++row) {
        if (controls_[row] == nullptr) {
            continue;
        }
        const std::string name = forms::accessibleName(form_, form_.controls[row]);
        if (!name.empty()) {
            accessibility_.setName(controls_[row], widen(name));
        }
    }
}

void FormWindow::placeControl(std::size_t /*row*/, HWND native, const RECT& bounds, HFONT font) {
    Control control(native);
    control.setBounds(bounds);
    control.setFont(font);
}

void FormWindow::applyDpi(int dpi) {
    fonts_.setDpi(dpi);
    surface_.layout(fonts_);
    const HFONT font = fonts_.font(*form_.font);
    for (std::size_t row = 0; row < controls_.size(); ++row) {
        if (controls_[row] != nullptr && pane(row) == nullptr) {
            placeControl(row, controls_[row], win32::controlRect(form_.controls[row], dpi), font);
        }
    }
    setToolTips(tips_, hwnd_, surface_);
    for (const auto& [row, owned] : panes_) {
        owned->relayout();
        setToolTips(tips_, owned->hwnd(), owned->surface());
    }
    if (IsWindowVisible(hwnd_) != FALSE) {
        InvalidateRect(hwnd_, nullptr, TRUE);
    }
}

void FormWindow::onDpiChanged(int dpi, const RECT& suggested) {
    applyDpi(dpi);
    placeWithClientSize(hwnd_, suggested.left, suggested.top, pixels(form_.clientWidth, dpi),
                        pixels(form_.clientHeight, dpi));
}

LRESULT FormWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const SurfaceEvents events{[this](std::size_t row, UINT press) { onSurfacePress(row, press); },
                               [this](std::optional<std::size_t> row) { onSurfaceMove(row); }};
    LRESULT result = 0;
    if (handleSurfaceMouse(hwnd_, surface_, events, message, wParam, lParam, result)) {
        return result;
    }
    switch (message) {
        case WM_PAINT:
            paintSurface(hwnd_, surface_, fonts_);
            return 0;
        case WM_PRINTCLIENT: {
            // Asked to draw itself into a DC of someone else's (PrintWindow, AnimateWindow): the
            // same picture as the paint, background included.
            RECT client{};
            GetClientRect(hwnd_, &client);
            renderSurface(reinterpret_cast<HDC>(wParam), client, surface_, fonts_);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the paint covers everything
        case WM_DPICHANGED:
            onDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        default:
            return defaultHandle(message, wParam, lParam);
    }
}

}  // namespace ui::win32
