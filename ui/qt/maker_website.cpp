#include "ui/qt/maker_website.h"

#include "filecase_version.h"
#include "forms/main_form.h"
#include "platform/web_link.h"

namespace ui {

QString makerWebsiteAddress() {
    return QString::fromLatin1(filecase::kMakerWebsite);
}

QString makerWebsiteToolTip() {
    return QString::fromUtf8(forms::kWebsiteToolTip.data(), static_cast<qsizetype>(forms::kWebsiteToolTip.size()));
}

void OpenMakerWebsite() {
    platform::openWebAddress(filecase::kMakerWebsite);
}

OpenWebsite defaultWebsiteOpener() {
    return &OpenMakerWebsite;
}

}  // namespace ui
