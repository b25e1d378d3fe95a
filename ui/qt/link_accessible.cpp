/*
 * Presents a widget to assistive technology as a link. A QLabel reports its own text as its
 * description, and the state is always marked linked. Both the standard press action and "jump"
 * run the callback given at construction. Nothing happens while the widget is disabled or no
 * callback was given.
 */
#include "ui/qt/link_accessible.h"

#include <QLabel>

#include <utility>

namespace ui::qt {

LinkAccessible::LinkAccessible(QWidget* widget, std::function<void()> jump)
    : QAccessibleWidget(widget, QAccessible::Link), jump_(std::move(jump)) {}

QString LinkAccessible::jumpAction() {
    return QStringLiteral("jump");
}

QString LinkAccessible::text(QAccessible::Text t) const {
    // A link that shows its address describes itself by it.
    if (t == QAccessible::Description) {
        if (const auto* label = qobject_cast<const QLabel*>(widget())) {
            return label->text();
        }
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State LinkAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.linked = true;
    return state;
}

QStringList LinkAccessible::actionNames() const {
    return {pressAction(), jumpAction()};
}

void LinkAccessible::doAction(const QString& actionName) {
    if ((actionName == pressAction() || actionName == jumpAction()) && widget()->isEnabled() &&
        jump_) {
        jump_();
    }
}

// No key binding is advertised for either action.
QStringList LinkAccessible::keyBindingsForAction(const QString& /*actionName*/) const {
    return {};
}

}  // namespace ui::qt
