#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

#include "forms/form.h"
#include "forms/twips.h"

// The forms' twips and colours in Qt's terms. Qt works in device-independent pixels and scales
// those for high-DPI screens, so the 96 dots per inch of forms/twips.h (15 twips to a pixel) hold
// on every screen.
namespace ui::qt::twips {

constexpr int toPixels(double twips) {
    return forms::twips::toPixels(twips);
}

constexpr double fromPixels(int pixels) {
    return forms::twips::fromPixels(pixels);
}

// A control's rectangle within its container, in pixels.
constexpr QRect rect(const forms::Control& control) {
    return QRect(toPixels(control.left), toPixels(control.top), toPixels(control.width),
                 toPixels(control.height));
}

// A colour of the tables: 0x00BBGGRR, or a system colour, which `palette` supplies.
inline QColor colour(forms::Colour value, const QPalette& palette = QPalette()) {
    if (forms::isSystemColour(value)) {
        switch (value) {
            case forms::kSystemHighlight:
                return palette.color(QPalette::Highlight);
            case forms::kSystemButtonFace:
                return palette.color(QPalette::Button);
            default:
                return palette.color(QPalette::WindowText);
        }
    }
    return QColor(forms::red(value), forms::green(value), forms::blue(value));
}

}  // namespace ui::qt::twips
