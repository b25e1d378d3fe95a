#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string_view>

#include "ui/win32/look.h"
#include "ui/win32/pane.h"
#include "ui/win32/surface.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

// aboutfrm: the modal about window, built afresh from forms::aboutForm() each time it opens:
// the banner (title twice and the version), the copyright notice, the link to the maker's website
// and the default button "确定". The link underlines while the pointer is over it and opens the
// website on a left press.
class AboutWindow : public Window {
public:
    static constexpr wchar_t kClassName[] = L"OrvantaAboutWindow";

    // Shows the window modally over `owner` (disabled meanwhile) and returns once it has closed.
    // `openWebsite` is the link's action; `whenShown`, if given, runs once the window is up,
    // inside the modal loop's reach (a test answers the window through it).
    static void showModal(HWND owner, const std::function<void()>& openWebsite,
                          const std::function<void(AboutWindow&)>& whenShown = {});

    AboutWindow(HWND owner, std::function<void()> openWebsite);
    ~AboutWindow() override;

    HWND owner() const { return owner_; }
    // The native window of a control (buttonok, Frame1), or nullptr.
    HWND control(std::string_view name) const;
    // A control's rectangle in its container's client area, in pixels.
    RECT controlRect(std::string_view name) const;
    std::wstring caption(std::string_view name) const;
    bool linkUnderlined() const;
    int dpi() const { return fonts_.dpi(); }
    void close();

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void build();
    void applyDpi(int dpi);
    void onMouseMove(const forms::Control* control);

    HWND owner_;
    std::function<void()> openWebsite_;
    FontSet fonts_;
    Surface surface_;
    std::unique_ptr<Pane> frame_;
    Button buttonok_;
    HWND tips_ = nullptr;
    bool closed_ = false;
};

}  // namespace ui::win32
