#pragma once

#include "ui/qt/form_builder.h"

namespace ui::qt {

// A label that opens a link when pressed (the about window's `visitsite`). Its window handles the
// mouse on it; jump() stands for a left click where there is no mouse (assistive technology).
class LinkLabel : public FormLabel {
    Q_OBJECT

public:
    using FormLabel::FormLabel;

    void jump() { Q_EMIT jumpRequested(); }

Q_SIGNALS:
    void jumpRequested();
};

}  // namespace ui::qt
