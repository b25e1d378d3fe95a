/*
 * Opens the maker's website through the platform helper, and serves that as the default opener.
 */
#include "ui/qt/maker_website.h"

#include "filecase_version.h"
#include "platform/web_link.h"

namespace ui::qt {

void OpenMakerWebsite() {
    platform::openWebAddress(filecase::kMakerWebsite);
}

OpenWebsite defaultWebsiteOpener() {
    return &OpenMakerWebsite;
}

}  // namespace ui::qt
