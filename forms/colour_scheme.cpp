/*
 * Works out the colours a window's texts are drawn in, from the designed tables and the desktop's
 * system colours. Luminance and contrastRatio follow the WCAG definitions. backgroundColour pins a
 * container's system background to the light scheme when a transparent label with fixed text
 * stands on it. textColours applies the same pinning per label. Only where text and background
 * both follow the desktop does readableOn shift the text towards black or white.
 */
#include "forms/colour_scheme.h"

#include <algorithm>
#include <cmath>

namespace forms {
namespace {

constexpr Colour kBlack = 0x00000000u;
constexpr Colour kWhite = 0x00FFFFFFu;

double channelLuminance(int channel) {
    const double value = channel / 255.0;
    // This is sRGB channel linearisation: 128 gives 0.502, then ((0.502 + 0.055) / 1.055)^2.4 ≈
    // 0.216.
    return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

double luminance(Colour colour) {
    return 0.2126 * channelLuminance(red(colour)) + 0.7152 * channelLuminance(green(colour)) +
           0.0722 * channelLuminance(blue(colour));
}

Colour rgb(int r, int g, int b) {
    return static_cast<Colour>(r) | (static_cast<Colour>(g) << 8) | (static_cast<Colour>(b) << 16);
}

// `from` moved `share` (0..1) of the way to `to`.
Colour mixed(Colour from, Colour to, double share) {
    const auto mix = [share](int a, int b) {
        return static_cast<int>(std::lround(a + (b - a) * share));
    };
    return rgb(mix(red(from), red(to)), mix(green(from), green(to)), mix(blue(from), blue(to)));
}

// The text moved towards black or white, whichever is farther from the background, in small
// steps until the pair is readable; unchanged when it already is.
Colour readableOn(Colour text, Colour background) {
    if (contrastRatio(text, background) >= kReadableContrast) {
        return text;
    }
    // Contrast against black is (L + 0.05) / 0.05, and against white it is 1.05 / (L + 0.05). The
    // two are equal near L = 0.18, so this picks whichever gives the background more contrast.
    const Colour towards = luminance(background) > 0.18 ? kBlack : kWhite;
    // Each step moves a further 1/32 of the way, and step 32 is the target colour itself.
    for (int step = 1; step <= 32; ++step) {
        const Colour candidate = mixed(text, towards, step / 32.0);
        if (contrastRatio(candidate, background) >= kReadableContrast) {
            return candidate;
        }
    }
    return towards;
}

const Control* containerOf(const Window& window, const Control& control) {
    return control.container.empty() ? nullptr : find(window, control.container);
}

// The background as designed (possibly a system colour) of a container, or of the window.
Colour designedBackground(const Window& window, const Control* container) {
    if (container != nullptr && container->look.background) {
        return *container->look.background;
    }
    return window.background;
}

bool holdsFixedText(const Window& window, const Control* container) {
    return std::any_of(window.controls.begin(), window.controls.end(), [&](const Control& c) {
        // A null container means the window, whose own controls have an empty container name.
        const bool on = container == nullptr ? c.container.empty() : c.container == container->name;
        return on && c.kind == ControlKind::Label && c.look.transparent && c.look.text &&
               !isSystemColour(*c.look.text);
    });
}

}  // namespace

Colour resolve(Colour designed, const SystemColours& system) {
    if (!isSystemColour(designed)) {
        return designed;
    }
    // Every system colour other than these two resolves to the window text colour.
    switch (designed) {
        case kSystemButtonFace:
            return system.buttonFace;
        case kSystemHighlight:
            return system.highlight;
        default:
            return system.windowText;
    }
}

double contrastRatio(Colour first, Colour second) {
    const double a = luminance(first);
    const double b = luminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

Colour backgroundColour(const Window& window, const Control* container,
                        const SystemColours& desktop, const SystemColours& light) {
    const Colour designed = designedBackground(window, container);
    // Example: Picture1's designed kSystemButtonFace holds Lbl_ProcNum, a transparent label with a
    // fixed text colour. Picture1 therefore takes the light scheme's 0xF0F0F0 even on a dark
    // desktop.
    if (isSystemColour(designed) && holdsFixedText(window, container)) {
        return resolve(designed, light);
    }
    return resolve(designed, desktop);
}

TextColours textColours(const Window& window, const Control& label, const SystemColours& desktop,
                        const SystemColours& light) {
    const Colour designedText = label.look.text.value_or(kSystemWindowText);
    const Control* container = containerOf(window, label);
    const bool opaque = !label.look.transparent;
    // A transparent label, or an opaque one without a background of its own, stands on its
    // container's designed background.
    const Colour designedBack = opaque && label.look.background
                                    ? *label.look.background
                                    : designedBackground(window, container);
    const bool textFixed = !isSystemColour(designedText);
    const bool backFixed = !isSystemColour(designedBack);

    TextColours colours{};
    if (textFixed && backFixed) {
        colours = {designedText, designedBack};
    } else if (textFixed) {
        colours = {designedText, resolve(designedBack, light)};
    } else if (backFixed) {
        colours = {resolve(designedText, light), designedBack};
    } else {
        // Example: Mess2 has highlight text on the main window's button face, and both follow the
        // desktop. The background comes from backgroundColour, so it matches the window fill, and
        // only the text is moved.
        const Colour background = opaque && label.look.background
                                      ? resolve(designedBack, desktop)
                                      : backgroundColour(window, container, desktop, light);
        colours = {readableOn(resolve(designedText, desktop), background), background};
    }
    return colours;
}

}  // namespace forms
