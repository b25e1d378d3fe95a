#pragma once

#include <QWidget>

#include "ui/qt/maker_website.h"

namespace ui {

// SoftLink: an image area without a picture that covers the whole banner and lies above its
// labels, so every mouse event over the banner, on the title and the copyright notice too, comes
// here. It paints nothing (its cursor and tool tip come from the window's table), and a press of
// the left button (whatever modifier keys are held) opens the maker's website through the
// injected opener; the other buttons do nothing. It never takes the focus.
class SoftLinkArea : public QWidget {
    Q_OBJECT

public:
    explicit SoftLinkArea(OpenWebsite opener, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    OpenWebsite opener_;
};

}  // namespace ui
