/*
 * The maker's website address and tool tip, and a function that opens that address through the
 * platform, which is the default opener.
 */
#include "ui/maker_website.h"

#include "platform/web_link.h"

namespace ui {

QString makerWebsiteAddress() {
    return QString::fromLatin1(kMakerWebsiteAddress);
}

QString makerWebsiteToolTip() {
    return QStringLiteral("访问Pelmarch官方网站");
}

void OpenMakerWebsite() {
    platform::openWebAddress(kMakerWebsiteAddress);
}

OpenWebsite defaultWebsiteOpener() {
    return &OpenMakerWebsite;
}

}  // namespace ui
