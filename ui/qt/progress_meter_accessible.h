#pragma once

#include <QAccessibleValueInterface>
#include <QAccessibleWidget>

namespace ui::qt {

class ProgressMeter;

// Picture1 as assistive technology sees it: a progress bar from 0 to 100 whose value is the
// percentage the meter shows, with that caption ("37%") as its value text. Its parts (bar,
// caption, outline) are drawing, not controls, so it has no children.
class ProgressMeterAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit ProgressMeterAccessible(ProgressMeter* meter);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessible::State state() const override;

    // QAccessibleValueInterface; the value is the program's to set, not the user's.
    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    ProgressMeter* meter() const;
};

}  // namespace ui::qt
