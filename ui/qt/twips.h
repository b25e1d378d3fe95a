#pragma once

#include <QColor>
#include <QPalette>
#include <QRect>

#include <cmath>
#include <cstdint>

// Positions and sizes of the windows are designed in twips (1/1440 inch); at 96 dots per inch a
// pixel is 15 twips. Qt works in device-independent pixels and scales those for high-DPI screens,
// so 15 twips per pixel holds on every screen.
namespace ui::twips {

inline constexpr int kPerPixel = 15;

// Twips to device-independent pixels, rounded to the nearest pixel.
constexpr int toPixels(double twips) {
    const double pixels = twips / kPerPixel;
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

constexpr int fromPixels(int pixels) {
    return pixels * kPerPixel;
}

constexpr QRect rect(int left, int top, int width, int height) {
    return QRect(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// A colour as the designs store it, &H00BBGGRR&: after a zero byte the blue, green and red bytes.
// A value with the high bit set names a system colour; the one the windows use is the highlight
// colour (&H8000000D&), taken from the palette.
constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
constexpr std::uint32_t kSystemHighlight = 0x8000000Du;

inline QColor colour(std::uint32_t bgr, const QPalette& palette = QPalette()) {
    if ((bgr & kSystemColourFlag) != 0) {
        return bgr == kSystemHighlight ? palette.color(QPalette::Highlight)
                                       : palette.color(QPalette::WindowText);
    }
    return QColor(static_cast<int>(bgr & 0xFFu), static_cast<int>((bgr >> 8) & 0xFFu),
                  static_cast<int>((bgr >> 16) & 0xFFu));
}

}  // namespace ui::twips
