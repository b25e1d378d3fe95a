#pragma once

#include <QString>

#include <functional>

namespace ui {

// The maker's website: the one address that the main window's banner opens and that the about
// window's link label shows and opens.
QString makerWebsiteAddress();

// The tool tip of everything that opens the maker's website.
QString makerWebsiteToolTip();

// How a window opens the maker's website. Windows take one of these so that tests can pass a
// recorder instead of starting a browser.
using OpenWebsite = std::function<void()>;

// Opens the maker's website with the desktop's default handler for web addresses. Takes no
// arguments and gives no result; every failure is ignored silently.
void OpenMakerWebsite();

// The opener windows use unless told otherwise: OpenMakerWebsite.
OpenWebsite defaultWebsiteOpener();

}  // namespace ui
