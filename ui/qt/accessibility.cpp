#include "ui/qt/accessibility.h"

#include <QAccessible>
#include <QPointer>

#include "ui/qt/drive_list.h"
#include "ui/qt/drive_list_accessible.h"
#include "ui/qt/file_list.h"
#include "ui/qt/file_list_accessible.h"
#include "ui/qt/link_accessible.h"
#include "ui/qt/link_label.h"
#include "ui/qt/progress_meter.h"
#include "ui/qt/progress_meter_accessible.h"
#include "ui/qt/soft_link_area.h"

namespace ui::qt {
namespace {

// Qt asks with the object's class name and then its base classes' names; only the object's own
// class is answered, so the standard interface of a base class never shadows ours.
QAccessibleInterface* interfaceOf(const QString& className, QObject* object) {
    if (object == nullptr || className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    if (auto* list = qobject_cast<FileList*>(object)) {
        return new FileListAccessible(list);
    }
    if (auto* drives = qobject_cast<DriveList*>(object)) {
        return new DriveListAccessible(drives);
    }
    if (auto* meter = qobject_cast<ProgressMeter*>(object)) {
        return new ProgressMeterAccessible(meter);
    }
    if (auto* banner = qobject_cast<SoftLinkArea*>(object)) {
        return new LinkAccessible(banner, [banner = QPointer<SoftLinkArea>(banner)] {
            if (banner) {
                banner->jump();
            }
        });
    }
    if (auto* link = qobject_cast<LinkLabel*>(object)) {
        return new LinkAccessible(link, [link = QPointer<LinkLabel>(link)] {
            if (link) {
                link->jump();
            }
        });
    }
    return nullptr;
}

}  // namespace

void installAccessibleInterfaces() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(interfaceOf);
        installed = true;
    }
}

}  // namespace ui::qt
