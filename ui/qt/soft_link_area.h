#pragma once

#include <QWidget>

namespace ui::qt {

// SoftLink: an image area without a picture that covers the whole banner and lies above its
// labels, so every mouse event over the banner, on the title and the copyright notice too, comes
// here. It paints nothing (its cursor and tool tip come from the window's table) and never takes
// the focus; it reports every press, whatever the button and the modifier keys, and the window's
// handler decides what a press does.
class SoftLinkArea : public QWidget {
    Q_OBJECT

public:
    explicit SoftLinkArea(QWidget* parent = nullptr);

    // What a left click does, for those who cannot click (assistive technology's "jump").
    void jump();

Q_SIGNALS:
    // A mouse button went down over the banner (the site opens on the press, not the release).
    void pressed(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace ui::qt
