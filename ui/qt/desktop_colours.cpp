#include "ui/qt/desktop_colours.h"

#include <QApplication>
#include <QStyle>

namespace ui::qt {
namespace {

forms::Colour fromQColor(const QColor& colour) {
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
    return systemColoursOf(QApplication::style()->standardPalette());
}

QColor toQColor(forms::Colour colour) {
    return QColor(forms::red(colour), forms::green(colour), forms::blue(colour));
}

}  // namespace ui::qt
