/*
 * Turns every mouse press over the banner, and the assistive jump action, into one pressed signal
 * carrying the button.
 */
#include "ui/qt/soft_link_area.h"

#include <QMouseEvent>

namespace ui::qt {

SoftLinkArea::SoftLinkArea(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void SoftLinkArea::jump() {
    Q_EMIT pressed(Qt::LeftButton);
}

void SoftLinkArea::mousePressEvent(QMouseEvent* event) {
    event->accept();
    Q_EMIT pressed(event->button());
}

}  // namespace ui::qt
