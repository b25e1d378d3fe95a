/*
 * Builds and runs the modal about window. showModal disables the owner, builds the window from the
 * form, and pumps messages itself until closed_ is set. Native events reach the core presenter
 * through handle, onCommand and the surface callbacks, and the presenter answers through the
 * AboutWindowView methods at the end. closed_ is set both by close() and by WM_DESTROY, whichever
 * comes first, and either one re-enables the owner.
 */
#include "ui/win32/about_window.h"

#include "ui/win32/dpi.h"
#include "ui/win32/geometry.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/private_messages.h"
#include "ui/win32/surface_mouse.h"

namespace ui::win32 {
namespace {

using forms::AboutControl;

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;

}  // namespace

void AboutWindow::showModal(HWND owner, const std::function<void()>& openWebsite,
                            const std::function<void(AboutWindow&)>& whenShown) {
    AboutWindow about(owner, openWebsite);
    if (owner != nullptr) {
        // Disabled before building, so the owner takes no input while this window is up; close()
        // and onDestroy enable it again.
        EnableWindow(owner, FALSE);
    }
    about.build();
    if (whenShown) {
        whenShown(about);
    }
    MSG message{};
    while (!about.closed_) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        // GetMessageW also returns -1 on error, and that too ends the loop here.
        if (got <= 0) {
            // The quit message ends the modal loop; the main loop must see it too.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        dispatch(message);
    }
    // Runs after the loop even when the window has already gone; close() returns at once only when
    // closed_ is set and no handle is left.
    about.close();
}

AboutWindow::AboutWindow(HWND owner, std::function<void()> openWebsite)
    : FormWindow(forms::aboutForm(), windowDpi(owner)),
      owner_(owner),
      openWebsite_(std::move(openWebsite)),
      presenter_(*this) {}

AboutWindow::~AboutWindow() {
    close();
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
    const int dpi = fonts_.dpi();
    // The outer size is the form's client size in pixels at the window's DPI, plus the frame that
    // kStyle and kExStyle add.
    const SIZE size = windowSizeFor(pixels(form_.clientWidth, dpi), pixels(form_.clientHeight, dpi),
                                    kStyle, kExStyle, dpi);
    // Centred over the owner.
    RECT ownerBounds{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner_ != nullptr) {
        GetWindowRect(owner_, &ownerBounds);
    }
    // An owner at left 100 and 800 wide with a window 300 wide gives left = 100 + (800 - 300) / 2
    // = 350.
    const int left = ownerBounds.left + ((ownerBounds.right - ownerBounds.left) - size.cx) / 2;
    const int top = ownerBounds.top + ((ownerBounds.bottom - ownerBounds.top) - size.cy) / 2;
    create(kClassName, widen(form_.caption), kStyle, kExStyle,
           RECT{left, top, left + size.cx, top + size.cy}, owner_);
    buildControls({});
    presenter_.load();
    placeWithClientSize(hwnd_, left, top, pixels(form_.clientWidth, dpi),
                        pixels(form_.clientHeight, dpi));
    initialiseKeyboardCues();
    ShowWindow(hwnd_, SW_SHOW);
    // The OK button takes the focus, so Enter and Space act on it at once.
    SetFocus(control(AboutControl::buttonok));
}

bool AboutWindow::linkUnderlined() const {
    return surface_.underline(rowIndex(AboutControl::visitsite));
}

void AboutWindow::onSurfacePress(std::size_t row, UINT message) {
    if (row == rowIndex(AboutControl::visitsite)) {
        presenter_.linkPressed(pressedButton(message));
    }
}

// Over the link; over the bare background; over anything else nothing changes.
void AboutWindow::onSurfaceMove(std::optional<std::size_t> row) {
    if (!row) {
        presenter_.mouseMovedOverBackground();
    } else if (*row == rowIndex(AboutControl::visitsite)) {
        presenter_.mouseMovedOverLink();
    }
}

void AboutWindow::onCommand(int id, int code) {
    // IDCANCEL (Esc) has no row: this window has no cancel button.
    if (rowOfControlId(form_, id) == rowIndex(AboutControl::buttonok) && code == BN_CLICKED) {
        presenter_.okClicked();
    }
}

void AboutWindow::onDestroy() {
    // Covers a window destroyed without close(); the modal loop then ends and the owner gets its
    // input back.
    closed_ = true;
    if (owner_ != nullptr) {
        EnableWindow(owner_, TRUE);
    }
}

LRESULT AboutWindow::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            onCommand(LOWORD(wParam), HIWORD(wParam));
            return 0;
        case DM_GETDEFID:
            // Enter presses the default button wherever the focus is.
            return MAKELRESULT(controlId(rowIndex(AboutControl::buttonok)), DC_HASDEFID);
        case kPreTranslate:
            return FALSE;
        case WM_CLOSE:
            // The close box goes through the presenter just as the OK button does, so both reach
            // closeWindow the same way.
            presenter_.okClicked();
            return 0;
        case WM_DESTROY:
            onDestroy();
            return defaultHandle(message, wParam, lParam);
        default:
            return FormWindow::handle(message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------
// core::AboutWindowView

void AboutWindow::setVersionCaption(const std::string& text) {
    setCaption(rowIndex(AboutControl::Label3), text);
}

void AboutWindow::setLinkUnderlined(bool underlined) {
    const std::size_t row = rowIndex(AboutControl::visitsite);
    invalidateRow(row, surface_.setUnderline(row, underlined));
}

void AboutWindow::openMakerWebsite() {
    // An empty callback makes the link do nothing.
    if (openWebsite_) {
        openWebsite_();
    }
}

void AboutWindow::closeWindow() {
    close();
}

}  // namespace ui::win32
