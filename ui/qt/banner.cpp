#include "ui/qt/banner.h"

#include <QMouseEvent>

namespace ui {

SoftLinkArea::SoftLinkArea(OpenWebsite opener, QWidget* parent)
    : QWidget(parent), opener_(std::move(opener)) {
    setFocusPolicy(Qt::NoFocus);
}

void SoftLinkArea::mousePressEvent(QMouseEvent* event) {
    // The website opens on the press, not on the release.
    if (event->button() == Qt::LeftButton && opener_) {
        opener_();
    }
    event->accept();
}

}  // namespace ui
