#pragma once

#include "core/about_window_view.h"
#include "core/mouse_button.h"

namespace core {

// aboutfrm's procedures, written once for both front ends. The window is built afresh for every
// opening, and so is its presenter: the version is appended once per opening and the link starts
// without underline.
class AboutWindowPresenter {
public:
    explicit AboutWindowPresenter(AboutWindowView& view) : view_(view) {}

    // The load handler: Label3 reads "版本：" and the version.
    void load();
    // The pointer moved over the link: underlined. Over the window's bare background: not.
    // Moves over the other controls change nothing.
    void mouseMovedOverLink();
    void mouseMovedOverBackground();
    // A press on the link opens the website, for the left button only; the window stays open.
    void linkPressed(MouseButton button);
    // "确定" (mouse, Space, Enter as the default button) and the close box: the window closes.
    void okClicked();

private:
    AboutWindowView& view_;
};

}  // namespace core
