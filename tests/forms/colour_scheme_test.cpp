// Every text of both windows stays readable in a light and in a dark desktop scheme: each label's
// text and what it stands on, as the front ends draw them, keep a contrast of at least 4.5:1,
// except the pairs whose two colours the windows' designs both fix.
#include "forms/colour_scheme.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/about_form.h"
#include "forms/main_form.h"
#include "support/param_name.h"

namespace {

using forms::Colour;
using forms::SystemColours;

struct SchemeRow {
    const char* what;
    SystemColours desktop;
    SystemColours light;  // the front end's own light scheme
};

void PrintTo(const SchemeRow& row, std::ostream* out) {
    *out << row.what;
}

// Colours are 0x00BBGGRR.
constexpr SystemColours kQtLight{0x00000000u, 0x00EFEFEFu, 0x00C68C30u};  // Fusion
constexpr SystemColours kAdwaitaDark{0x00ECEEEEu, 0x00353535u, 0x009E5315u};
constexpr SystemColours kHighContrastBlack{0x00FFFFFFu, 0x00000000u, 0x00FFEB1Au};

const SchemeRow kSchemes[] = {
    {"Qt light", kQtLight, kQtLight},
    {"Qt with Adwaita dark", kAdwaitaDark, kQtLight},
    {"Windows light", forms::kWindowsLightColours, forms::kWindowsLightColours},
    {"Windows high contrast black", kHighContrastBlack, forms::kWindowsLightColours},
};

bool bothFixedByDesign(const forms::Window& window, const forms::Control& label) {
    const Colour text = label.look.text.value_or(forms::kSystemWindowText);
    Colour back = window.background;
    if (!label.look.transparent && label.look.background) {
        back = *label.look.background;
    } else if (const forms::Control* container = forms::find(window, label.container);
               container != nullptr && container->look.background) {
        back = *container->look.background;
    }
    return !forms::isSystemColour(text) && !forms::isSystemColour(back);
}

class TextContrast : public testing::TestWithParam<SchemeRow> {};

TEST_P(TextContrast, EveryLabelIsReadable) {
    const SchemeRow& scheme = GetParam();
    for (const forms::Window* window : {&forms::mainForm(), &forms::aboutForm()}) {
        for (const forms::Control& label : window->controls) {
            if (label.kind != forms::ControlKind::Label || bothFixedByDesign(*window, label)) {
                continue;
            }
            const forms::TextColours colours =
                forms::textColours(*window, label, scheme.desktop, scheme.light);
            EXPECT_GE(forms::contrastRatio(colours.text, colours.background),
                      forms::kReadableContrast)
                << window->name << "." << label.name << std::hex << ": text " << colours.text
                << " on " << colours.background;
        }
    }
}

// Where a design fixes a colour, the light scheme draws exactly what it always drew.
TEST(TextContrast, TheLightSchemesKeepTheDesignedColours) {
    for (const SystemColours& light : {kQtLight, forms::kWindowsLightColours}) {
        const SchemeRow scheme{"light", light, light};
        for (const forms::Window* window : {&forms::mainForm(), &forms::aboutForm()}) {
            for (const forms::Control& label : window->controls) {
                if (label.kind != forms::ControlKind::Label) {
                    continue;
                }
                const forms::TextColours colours =
                    forms::textColours(*window, label, scheme.desktop, scheme.light);
                if (label.look.text && !forms::isSystemColour(*label.look.text)) {
                    EXPECT_EQ(colours.text, *label.look.text) << label.name;
                }
                const forms::Control* container = forms::find(*window, label.container);
                const Colour back = container != nullptr && container->look.background
                                        ? *container->look.background
                                        : window->background;
                if (label.look.transparent && !forms::isSystemColour(back)) {
                    EXPECT_EQ(colours.background, back) << label.name;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, TextContrast, testing::ValuesIn(kSchemes),
                         [](const testing::TestParamInfo<SchemeRow>& row) {
                             return testsupport::alphanumericName(row.param.what);
                         });

// The meter's percentage has a fixed colour, so its box keeps its light face in a dark scheme;
// the about window's copyright, on a fixed white, keeps its light text.
TEST(TextContrast, AFixedColourFixesItsPartner) {
    const forms::Control* meter = forms::find(forms::mainForm(), "Picture1");
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(forms::backgroundColour(forms::mainForm(), meter, kAdwaitaDark, kQtLight),
              kQtLight.buttonFace);
    EXPECT_EQ(forms::backgroundColour(forms::mainForm(), nullptr, kAdwaitaDark, kQtLight),
              kAdwaitaDark.buttonFace);
    const forms::Control* copyright = forms::find(forms::aboutForm(), "Lbl_CopyRight");
    ASSERT_NE(copyright, nullptr);
    EXPECT_EQ(forms::textColours(forms::aboutForm(), *copyright, kAdwaitaDark, kQtLight).text,
              kQtLight.windowText);
}

TEST(ContrastRatio, KnownPairs) {
    EXPECT_DOUBLE_EQ(forms::contrastRatio(0x00000000u, 0x00FFFFFFu), 21.0);
    EXPECT_DOUBLE_EQ(forms::contrastRatio(0x00808080u, 0x00808080u), 1.0);
    EXPECT_NEAR(forms::contrastRatio(0x00767676u, 0x00FFFFFFu), 4.54, 0.01);
}

}  // namespace
