/*
 * Presents a ProgressMeter to assistive technology as a read-only progress bar with no children.
 * Its value interface reads the whole percentage that ProgressMeter::percentage() parses from the
 * caption, and both its value text and its description are the caption itself. A reader can set
 * nothing: the program moves the meter through ProgressMeter::setCaption, which also raises the
 * value-change events.
 */
#include "ui/qt/progress_meter_accessible.h"

#include "ui/qt/progress_meter.h"

namespace ui::qt {

ProgressMeterAccessible::ProgressMeterAccessible(ProgressMeter* meter)
    : QAccessibleWidget(meter, QAccessible::ProgressBar) {}

ProgressMeter* ProgressMeterAccessible::meter() const {
    // The cast holds because the constructor binds only a ProgressMeter to this interface.
    return static_cast<ProgressMeter*>(widget());
}

void* ProgressMeterAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::ValueInterface) {
        return static_cast<QAccessibleValueInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString ProgressMeterAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value || t == QAccessible::Description) {
        return meter()->caption();
    }
    return QAccessibleWidget::text(t);
}

int ProgressMeterAccessible::childCount() const {
    return 0;
}

QAccessibleInterface* ProgressMeterAccessible::child(int /*index*/) const {
    return nullptr;
}

int ProgressMeterAccessible::indexOfChild(const QAccessibleInterface* /*child*/) const {
    return -1;
}

QAccessibleInterface* ProgressMeterAccessible::childAt(int /*x*/, int /*y*/) const {
    return nullptr;
}

QAccessible::State ProgressMeterAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    // Read-only matches setCurrentValue, which ignores any value a reader sets.
    state.readOnly = true;
    return state;
}

QVariant ProgressMeterAccessible::currentValue() const {
    return meter()->percentage();
}

void ProgressMeterAccessible::setCurrentValue(const QVariant& /*value*/) {
    // The meter shows the run's progress; nobody else moves it.
}

QVariant ProgressMeterAccessible::maximumValue() const {
    return 100;
}

QVariant ProgressMeterAccessible::minimumValue() const {
    return 0;
}

QVariant ProgressMeterAccessible::minimumStepSize() const {
    return 1;
}

}  // namespace ui::qt
