#pragma once

namespace forms::twips {

// Positions and sizes are designed in twips, 1/1440 inch: 15 twips to a pixel at 96 dots per
// inch.
inline constexpr int kPerInch = 1440;

// Twips to pixels at `dpi` dots per inch, rounded to the nearest pixel (halves away from zero).
constexpr int toPixels(double twips, int dpi = 96) {
    const double pixels = twips * dpi / kPerInch;
    return static_cast<int>(pixels < 0 ? pixels - 0.5 : pixels + 0.5);
}

constexpr double fromPixels(int pixels, int dpi = 96) {
    return static_cast<double>(pixels) * kPerInch / dpi;
}

}  // namespace forms::twips
