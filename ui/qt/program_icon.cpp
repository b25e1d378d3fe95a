#include "ui/qt/program_icon.h"

namespace ui {

QIcon programIcon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/orvanta-filecase-32.png"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/icons/orvanta-filecase-128.png"), QSize(128, 128));
    return icon;
}

}  // namespace ui
