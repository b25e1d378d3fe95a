/*
 * Converts between Qt colours and the packed colours of the forms tables, and picks the light
 * system colours that the windows are drawn with.
 */
#include "ui/qt/desktop_colours.h"

#include <QApplication>
#include <QStyle>

namespace ui::qt {
namespace {

forms::Colour fromQColor(const QColor& colour) {
    // Red goes in the low byte, then green, then blue, and alpha is dropped: red 0x30, green 0x8C,
    // blue 0xC6 packs to 0x00C68C30.
    return static_cast<forms::Colour>(colour.red()) |
           (static_cast<forms::Colour>(colour.green()) << 8) |
           (static_cast<forms::Colour>(colour.blue()) << 16);
}

}  // namespace

forms::SystemColours systemColoursOf(const QPalette& palette) {
    return {fromQColor(palette.color(QPalette::WindowText)),
            fromQColor(palette.color(QPalette::Button)),
            fromQColor(palette.color(QPalette::Highlight))};
}

forms::SystemColours lightColours() {
    const forms::SystemColours standard = systemColoursOf(QApplication::style()->standardPalette());
    // A light scheme draws dark text on a light face.
    const bool light = forms::contrastRatio(standard.windowText, 0x00000000u) <
                       forms::contrastRatio(standard.buttonFace, 0x00000000u);
    // Text that contrasts less with black than the button face does is the darker of the two, so
    // the scheme is light; otherwise Fusion's fixed colours are used.
    return light ? standard : kFusionLightColours;
}

QColor toQColor(forms::Colour colour) {
    return QColor(forms::red(colour), forms::green(colour), forms::blue(colour));
}

}  // namespace ui::qt
