#pragma once

#include <string>

namespace core {

// The about window as the core sees it: a passive view, like MainWindowView.
class AboutWindowView {
public:
    virtual ~AboutWindowView() = default;

    // Label3, the version label.
    virtual void setVersionCaption(const std::string& text) = 0;
    // The underline of the link label visitsite's font.
    virtual void setLinkUnderlined(bool underlined) = 0;
    // The maker's website in the user's browser; every failure is silent.
    virtual void openMakerWebsite() = 0;
    // Closes the window and discards it.
    virtual void closeWindow() = 0;
};

}  // namespace core
