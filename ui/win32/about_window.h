#pragma once

#include <windows.h>

#include <functional>

#include "core/about_window_presenter.h"
#include "core/about_window_view.h"
#include "forms/about_form.h"
#include "ui/win32/form_window.h"

namespace ui::win32 {

// aboutfrm: the modal about window, built afresh from forms::aboutForm() each time it opens:
// the banner (title twice and the version), the copyright notice, the link to the maker's website
// and the default button "确定". It is the core's about view: each native event becomes one call
// of its presenter.
class AboutWindow : public FormWindow, public core::AboutWindowView {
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
    // The native window of a control, or nullptr for one that its container paints.
    HWND control(forms::AboutControl row) const { return controlHandle(rowIndex(row)); }
    // A control's rectangle in its container's client area, in pixels.
    RECT controlRect(forms::AboutControl row) const {
        return FormWindow::controlRect(rowIndex(row));
    }
    std::wstring caption(forms::AboutControl row) const {
        return FormWindow::caption(rowIndex(row));
    }
    bool linkUnderlined() const;
    // Closes the window, as its button does.
    void close();

    // core::AboutWindowView
    void setVersionCaption(const std::string& text) override;
    void setLinkUnderlined(bool underlined) override;
    void openMakerWebsite() override;
    void closeWindow() override;

protected:
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam) override;
    void onSurfacePress(std::size_t row, UINT message) override;
    void onSurfaceMove(std::optional<std::size_t> row) override;

private:
    void build();
    void onCommand(int id, int code);
    void onDestroy();

    HWND owner_;
    std::function<void()> openWebsite_;
    core::AboutWindowPresenter presenter_;
    bool closed_ = false;
};

}  // namespace ui::win32
