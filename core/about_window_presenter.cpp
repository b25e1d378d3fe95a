/*
 * Turns the about window's events into calls on its passive view: the version caption on load, the
 * link's underline following the pointer, the website on a left press, and closing on OK.
 */
#include "core/about_window_presenter.h"

#include "core/version_label.h"
#include "forms/main_form.h"

namespace core {

void AboutWindowPresenter::load() {
    view_.setVersionCaption(ProgramVersionLabel(forms::kVersionCaption));
}

void AboutWindowPresenter::mouseMovedOverLink() {
    view_.setLinkUnderlined(true);
}

void AboutWindowPresenter::mouseMovedOverBackground() {
    view_.setLinkUnderlined(false);
}

void AboutWindowPresenter::linkPressed(MouseButton button) {
    if (button == MouseButton::Left) {
        view_.openMakerWebsite();
    }
}

void AboutWindowPresenter::okClicked() {
    view_.closeWindow();
}

}  // namespace core
