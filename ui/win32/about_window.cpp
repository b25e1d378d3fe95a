#include "ui/win32/about_window.h"

#include "core/version_label.h"
#include "forms/about_form.h"
#include "forms/main_form.h"
#include "ui/win32/message_loop.h"

namespace ui::win32 {
namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
// The default button answers the dialog manager's Enter as IDOK.
constexpr int kButtonOkId = IDOK;
constexpr int kFrameId = 200;

}  // namespace

void AboutWindow::showModal(HWND owner, const std::function<void()>& openWebsite,
                            const std::function<void(AboutWindow&)>& whenShown) {
    AboutWindow about(owner, openWebsite);
    if (owner != nullptr) {
        EnableWindow(owner, FALSE);
    }
    about.build();
    if (whenShown) {
        whenShown(about);
    }
    MSG message{};
    while (!about.closed_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The quit message ends the modal loop; the main loop must see it too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        dispatch(message);
    }
    about.close();
}

AboutWindow::AboutWindow(HWND owner, std::function<void()> openWebsite)
    : owner_(owner),
      openWebsite_(std::move(openWebsite)),
      fonts_(windowDpi(owner)),
      surface_(forms::aboutForm(), "") {}

AboutWindow::~AboutWindow() {
    close();
    if (tips_ != nullptr) {
        DestroyWindow(tips_);
    }
}

void AboutWindow::close() {
    if (closed_ && hwnd_ == nullptr) {
        return;
    }
    closed_ = true;
    // The owner takes input again before this window goes, so that it becomes the active window.
    if (owner_ != nullptr) {
        EnableWindow(owner_, TRUE);
    }
    if (hwnd_ != nullptr) {
        DestroyWindow(hwnd_);
    }
}

void AboutWindow::build() {
    registerClass(kClassName, nullptr, nullptr);
    registerTopLevelClass(kClassName);
    const forms::Window& form = forms::aboutForm();
    const int dpi = fonts_.dpi();
    const SIZE size = windowSizeFor(pixels(form.clientWidth, dpi), pixels(form.clientHeight, dpi),
                                    kStyle, kExStyle, dpi);
    // Centred over the owner.
    RECT ownerBounds{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner_ != nullptr) {
        GetWindowRect(owner_, &ownerBounds);
    }
    const int left = ownerBounds.left + ((ownerBounds.right - ownerBounds.left) - size.cx) / 2;
    const int top = ownerBounds.top + ((ownerBounds.bottom - ownerBounds.top) - size.cy) / 2;
    create(kClassName, widen(form.caption), kStyle, kExStyle,
           RECT{left, top, left + size.cx, top + size.cy}, owner_);

    // The load handler: the version label gets the version.
    surface_.layout(fonts_);
    tips_ = createToolTips(hwnd_);
    for (const forms::Control& control : form.controls) {
        if (control.kind == forms::ControlKind::Frame) {
            frame_ = std::make_unique<Pane>(form, control, fonts_);
            frame_->create(hwnd_, kFrameId);
            frame_->surface().setCaption("Label3",
                                         core::ProgramVersionLabel(forms::kVersionCaption), fonts_);
        } else if (control.kind == forms::ControlKind::CommandButton) {
            buttonok_.setHwnd(createControl([&] {
                CreateControlArgs a;
                a.parent = hwnd_;
                a.className = L"BUTTON";
                a.text = widen(control.caption);
                a.style = WS_TABSTOP | (control.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
                a.bounds = win32::controlRect(control, dpi);
                a.id = kButtonOkId;
                a.font = fonts_.font(*form.font);
                return a;
            }()));
        }
    }
    setToolTips(tips_, hwnd_, surface_);
    placeWithClientSize(hwnd_, left, top, pixels(form.clientWidth, dpi),
                        pixels(form.clientHeight, dpi));
    ShowWindow(hwnd_, SW_SHOW);
    SetFocus(buttonok_.hwnd());
}

void AboutWindow::applyDpi(int dpi) {
    const forms::Window& form = forms::aboutForm();
    fonts_.setDpi(dpi);
    surface_.layout(fonts_);
    if (frame_) {
        frame_->relayout();
    }
    if (const forms::Control* ok = forms::find(form, "buttonok")) {
        buttonok_.setBounds(win32::controlRect(*ok, dpi));
        buttonok_.setFont(fonts_.font(*form.font));
    }
    setToolTips(tips_, hwnd_, surface_);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

HWND AboutWindow::control(std::string_view name) const {
    if (name == "buttonok") {
        return buttonok_.hwnd();
    }
    if (name == "Frame1" && frame_) {
        return frame_->hwnd();
    }
    return nullptr;
}

RECT AboutWindow::controlRect(std::string_view name) const {
    if (surface_.has(name)) {
        return surface_.rect(name);
    }
    if (frame_ && frame_->surface().has(name)) {
        return frame_->surface().rect(name);
    }
    RECT bounds{};
    if (const HWND native = control(name)) {
        bounds = boundsInParent(native);
    }
    return bounds;
}

std::wstring AboutWindow::caption(std::string_view name) const {
    if (surface_.has(name)) {
        return surface_.caption(name);
    }
    if (frame_ && frame_->surface().has(name)) {
        return frame_->surface().caption(name);
    }
    return {};
}

bool AboutWindow::linkUnderlined() const {
    return surface_.underline("visitsite");
}

void AboutWindow::onMouseMove(const forms::Control* control) {
    // Over the link its underline goes on; over the bare background it goes off; over anything
    // else it stays as it is.
    RECT changed{};
    if (control == nullptr) {
        changed = surface_.setUnderline("visitsite", false);
    } else if (control->name == "visitsite") {
        changed = surface_.setUnderline("visitsite", true);
    }
    if (!IsRectEmpty(&changed)) {
        InvalidateRect(hwnd_, &changed, FALSE);
    }
}

LRESULT AboutWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    const SurfaceEvents events{
        [this](const forms::Control& control, UINT press) {
            if (control.name == "visitsite" && press == WM_LBUTTONDOWN && openWebsite_) {
                openWebsite_();
            }
        },
        [this](const forms::Control* control) { onMouseMove(control); }};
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
            return 1;
        case WM_COMMAND:
            if (LOWORD(wParam) == kButtonOkId && HIWORD(wParam) == BN_CLICKED) {
                close();
            }
            return 0;  // IDCANCEL (Esc): this window has no cancel button
        case DM_GETDEFID:
            return MAKELRESULT(kButtonOkId, DC_HASDEFID);
        case kPreTranslate:
            return FALSE;
        case WM_CLOSE:
            close();
            return 0;
        case WM_DPICHANGED: {
            applyDpi(LOWORD(wParam));
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            const forms::Window& form = forms::aboutForm();
            placeWithClientSize(hwnd_, suggested->left, suggested->top,
                                pixels(form.clientWidth, LOWORD(wParam)),
                                pixels(form.clientHeight, LOWORD(wParam)));
            return 0;
        }
        case WM_DESTROY:
            closed_ = true;
            if (owner_ != nullptr) {
                EnableWindow(owner_, TRUE);
            }
            break;
        default:
            break;
    }
    return defaultHandle(message, wParam, lParam);
}

}  // namespace ui::win32
