/*
 * Answers accessibility queries for the drive combo box, with the combo box role. Its value is the
 * current text and its only child is the popup view. The show-menu and press actions both toggle
 * that popup, while the name and other texts come from the widget's defaults.
 */
#include "ui/qt/drive_list_accessible.h"

#include <QAbstractItemView>

#include "ui/qt/drive_list.h"

namespace ui::qt {

DriveListAccessible::DriveListAccessible(DriveList* list)
    : QAccessibleWidget(list, QAccessible::ComboBox) {}

DriveList* DriveListAccessible::list() const {
    return static_cast<DriveList*>(widget());
}

QString DriveListAccessible::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return list()->currentText();
    }
    return QAccessibleWidget::text(t);
}

int DriveListAccessible::childCount() const {
    // There is one child while the combo box has a view, and index 0 is the only one that child()
    // and indexOfChild() accept.
    return list()->view() != nullptr ? 1 : 0;
}

QAccessibleInterface* DriveListAccessible::child(int index) const {
    return index == 0 && list()->view() != nullptr
               ? QAccessible::queryAccessibleInterface(list()->view())
               : nullptr;
}

int DriveListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    return child != nullptr && list()->view() != nullptr && child->object() == list()->view() ? 0
                                                                                              : -1;
}

QAccessibleInterface* DriveListAccessible::childAt(int /*x*/, int /*y*/) const {
    return nullptr;  // the drop-down list lies outside the box
}

QAccessible::State DriveListAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    // Expanded follows whether the popup is visible, and collapsed is always its opposite, so
    // exactly one of the two is set.
    state.expanded = list()->view() != nullptr && list()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
}

QStringList DriveListAccessible::actionNames() const {
    return {QAccessibleActionInterface::showMenuAction(),
            QAccessibleActionInterface::pressAction()};
}

// Either action hides the popup when it is shown and shows it otherwise; any other action name
// does nothing.
void DriveListAccessible::doAction(const QString& actionName) {
    if (actionName == QAccessibleActionInterface::showMenuAction() ||
        actionName == QAccessibleActionInterface::pressAction()) {
        if (list()->view() != nullptr && list()->view()->isVisible()) {
            list()->hidePopup();
        } else {
            list()->showPopup();
        }
    }
}

QStringList DriveListAccessible::keyBindingsForAction(const QString& /*actionName*/) const {
    return {};
}

}  // namespace ui::qt
