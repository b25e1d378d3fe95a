#pragma once

#include <functional>

namespace ui::qt {

// How a window opens the maker's website. Windows take one of these so that tests can pass a
// recorder instead of starting a browser.
using OpenWebsite = std::function<void()>;

// Opens the maker's website (the address the about window's link shows) with the desktop's default
// handler for web addresses. Takes no arguments and gives no result; every failure is ignored
// silently.
void OpenMakerWebsite();

// The opener windows use unless told otherwise: OpenMakerWebsite.
OpenWebsite defaultWebsiteOpener();

}  // namespace ui::qt
