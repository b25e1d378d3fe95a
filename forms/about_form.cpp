/*
 * Describes the modal about window as a constant table: seven controls in stacking order, the
 * window's own settings, and a compile-time check that each AboutControl position matches its
 * row's name. aboutForm hands out the window. Its controls span points into the namespace-scope
 * table, so both last for the whole run of the program.
 */
#include "forms/about_form.h"

#include <array>

#include "filecase_version.h"
#include "forms/main_form.h"

namespace forms {
namespace {

using K = ControlKind;

// clang-format off
constexpr std::array kControls = {
    Control{"Frame1",        K::Frame,         "",       "",                    0,  -30, 4590,  855,  3,
            {.background = 0x00808080u}},
    Control{"Label3",        K::Label,         "Frame1", kVersionCaption,    2655,  540,  540,  180,  6,
            {.text = 0x00FFFFFFu, .transparent = true, .autoSize = true}},
    Control{"Lbl_Title(0)",  K::Label,         "Frame1", kProgramTitle,       195,  150, 3900,  300,  4,
            {.text = 0x0000FFFFu, .font = &kTitleFont, .transparent = true, .autoSize = true}},
    Control{"Lbl_Title(1)",  K::Label,         "Frame1", kProgramTitle,       210,  135, 3900,  300,  5,
            {.text = 0x008080FFu, .font = &kTitleFont, .transparent = true, .autoSize = true}},
    Control{"buttonok",      K::CommandButton, "",       "确定",              3165, 1800, 1125,  340,  0,
            {}, /*defaultButton=*/true},
    Control{"visitsite",     K::Label,         "",       filecase::kMakerWebsite,
                                                                             1245, 1245, 2145,  225,  2,
            {.text = 0x00E00000u, .font = &kLinkFont, .transparent = true, .autoSize = true,
             .cursor = Cursor::Hand, .toolTip = kWebsiteToolTip}},
    Control{"Lbl_CopyRight", K::Label,         "",       filecase::kLegalCopyright,
                                                                              570,  960, 3690,  180,  1,
            {.text = kSystemWindowText, .transparent = true, .autoSize = true}},
};
// clang-format on

// Every AboutControl names the row at its position.
constexpr bool rowIs(AboutControl row, std::string_view name) {
    // Front ends index the table by AboutControl rather than by name, so moving or adding a row
    // without changing the enum fails the build at the assertion below.
    return kControls[static_cast<std::size_t>(row)].name == name;
}
static_assert(rowIs(AboutControl::Frame1, "Frame1") && rowIs(AboutControl::Label3, "Label3") &&
              rowIs(AboutControl::Lbl_Title0, "Lbl_Title(0)") &&
              rowIs(AboutControl::Lbl_Title1, "Lbl_Title(1)") &&
              rowIs(AboutControl::buttonok, "buttonok") &&
              rowIs(AboutControl::visitsite, "visitsite") &&
              rowIs(AboutControl::Lbl_CopyRight, "Lbl_CopyRight") &&
              kControls.size() == static_cast<std::size_t>(AboutControl::Lbl_CopyRight) + 1);

// Frame1 is as wide as the client area (4590), so the grey band spans the window. The labels on
// that fixed grey keep both designed colours. Lbl_CopyRight's system text colour on the fixed
// white background is resolved by textColours with the light scheme. The two title labels overlap,
// 15 twips apart (one pixel at 96 dpi), and Lbl_Title(0), listed first, lies above Lbl_Title(1).
constexpr Window kAboutForm{
    .name = "aboutfrm",
    .caption = "关于",
    .clientWidth = 4590,
    .clientHeight = 2460,
    .border = Border::FixedDialog,
    .placement = Placement::CentreOwner,
    .showInTaskbar = false,
    .modal = true,
    .background = 0x00FFFFFFu,
    .font = &kWindowFont,
    .controls = kControls,
};

}  // namespace

const Window& aboutForm() {
    return kAboutForm;
}

}  // namespace forms
