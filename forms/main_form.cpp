/*
 * Describes the main window as a constant table of 24 controls in stacking order, with the
 * window's settings and a compile-time check of MainControl against each row's name. The colours
 * and transparency set here decide what textColours and backgroundColour return. The tab indices
 * drive tabOrder and accessKeyTarget. labelledBy and accessibleName supply screen-reader names
 * where no access key leads to a control.
 */
#include "forms/main_form.h"

#include <array>

#include "filecase_version.h"

namespace forms {
namespace {

using K = ControlKind;

// Both shared looks keep the kind's system colours. Only the first lets the container's background
// show through.
constexpr Look kTransparentAutoSize{.transparent = true, .autoSize = true};
// Label1's caption has no access key, and no focusable control has a tab index above its 14.
// Picture1 therefore names itself through labelledBy. Drive1 has no label leading to it and
// carries its own accessibleName.
constexpr Look kOpaqueAutoSize{.autoSize = true};
// This colour is both Progress1's fill and Lbl_ProcNum's text. Within Picture1, Progress1 is
// listed first and so lies above the percentage text. Its MergePenNot mode combines the fill with
// the pixels beneath instead of replacing them.
constexpr Colour kMeterColour = 0x00854612u;

// clang-format off
constexpr std::array kControls = {
    Control{"Frame1",        K::Frame,         "",         "",                    0,    0, 5805,  855, 15,
            {.background = 0x00808080u}},
    Control{"SoftLink",      K::ImageArea,     "Frame1",   "",                    0,    0, 5805,  855, -1,
            {.cursor = Cursor::Hand, .toolTip = kWebsiteToolTip}},
    Control{"Lbl_CopyRight", K::Label,         "Frame1",   filecase::kLegalCopyright,
                                                                                555,  555, 3690,  180, 19,
            {.text = 0x00FFFFC0u, .transparent = true, .autoSize = true}},
    Control{"Lbl_Title(0)",  K::Label,         "Frame1",   kProgramTitle,       315,  150, 3900,  300, 17,
            {.text = 0x0000FFFFu, .font = &kTitleFont, .transparent = true, .autoSize = true}},
    Control{"Label4",        K::Label,         "Frame1",   kVersionCaption,    4395,  270,  540,  180, 16,
            {.text = 0x00FFFFFFu, .transparent = true, .autoSize = true}},
    Control{"Lbl_Title(1)",  K::Label,         "Frame1",   kProgramTitle,       330,  135, 3900,  300, 18,
            {.text = 0x008080FFu, .font = &kTitleFont, .transparent = true, .autoSize = true}},
    Control{"Command3",      K::CommandButton, "",         "关于(&A)",         3675, 5910,  975,  345,  9, {}},
    Control{"Command2",      K::CommandButton, "",         "映射网络驱动器(&N)", 3000, 4830, 2655,  375,  5, {}},
    Control{"Picture1",      K::PictureBox,    "",         "",                 2715, 5400, 2955,  285, 13,
            {.background = kSystemButtonFace, .labelledBy = "Label1"}},
    Control{"Progress1",     K::Shape,         "Picture1", "",                    0,    0, 2925,  240, -1,
            {.background = kMeterColour, .drawMode = DrawMode::MergePenNot}},
    Control{"Lbl_ProcNum",   K::Label,         "Picture1", "0%",                  0,   30, 2925,  195, 20,
            {.text = kMeterColour, .alignment = Alignment::Centre, .transparent = true}},
    Control{"ProgBorder",    K::Shape,         "Picture1", "",                    0,    0, 2925,  240, -1,
            {.text = 0x00000000u, .borderPixels = 1}},
    Control{"Check1",        K::CheckBox,      "",         "选择全部文件",        120, 5940, 1515,  255,  6, {}},
    Control{"Command1(2)",   K::CommandButton, "",         "退出(&E)",         4680, 5910,  975,  345, 10, {}},
    Control{"Command1(1)",   K::CommandButton, "",         "->大写(&U)",       2655, 5910,  975,  345,  8, {}},
    Control{"Command1(0)",   K::CommandButton, "",         "->小写(&L)",       1650, 5910,  975,  345,  7, {}},
    Control{"Drive1",        K::DriveList,     "",         "",                 3000, 4470, 2655,  300,  4,
            {.accessibleName = "驱动器"}},
    Control{"Dir1",          K::FolderList,    "",         "",                 3000, 1350, 2655, 3030,  3, {}},
    Control{"File1",         K::FileList,      "",         "",                  120, 1350, 2775, 3870,  1, {}},
    Control{"Label2",        K::Label,         "",         "选择目录(&D)：",    3045, 1080, 1170,  180,  2,
            kTransparentAutoSize},
    Control{"Label3",        K::Label,         "",         "选择文件(&F)：",     150, 1080, 1170,  180,  0,
            kTransparentAutoSize},
    Control{"Label1",        K::Label,         "",         "转换进度：",        1770, 5430,  900,  180, 14,
            kOpaqueAutoSize},
    Control{"Mess2",         K::Label,         "",         "0",                1200, 5430,   90,  180, 12,
            {.text = kSystemHighlight, .autoSize = true}},
    Control{"Mess1",         K::Label,         "",         "选择文件数：",       120, 5430, 1080,  180, 11,
            kOpaqueAutoSize},
};
// clang-format on

// Every MainControl names the row at its position.
constexpr bool rowIs(MainControl row, std::string_view name) {
    // Front ends reach widgets by MainControl position, so reordering rows without changing the
    // enum stops the build at the assertion below.
    return kControls[static_cast<std::size_t>(row)].name == name;
}
static_assert(
    rowIs(MainControl::Frame1, "Frame1") && rowIs(MainControl::SoftLink, "SoftLink") &&
    rowIs(MainControl::Lbl_CopyRight, "Lbl_CopyRight") &&
    rowIs(MainControl::Lbl_Title0, "Lbl_Title(0)") && rowIs(MainControl::Label4, "Label4") &&
    rowIs(MainControl::Lbl_Title1, "Lbl_Title(1)") && rowIs(MainControl::Command3, "Command3") &&
    rowIs(MainControl::Command2, "Command2") && rowIs(MainControl::Picture1, "Picture1") &&
    rowIs(MainControl::Progress1, "Progress1") && rowIs(MainControl::Lbl_ProcNum, "Lbl_ProcNum") &&
    rowIs(MainControl::ProgBorder, "ProgBorder") && rowIs(MainControl::Check1, "Check1") &&
    rowIs(MainControl::Command1_2, "Command1(2)") &&
    rowIs(MainControl::Command1_1, "Command1(1)") &&
    rowIs(MainControl::Command1_0, "Command1(0)") && rowIs(MainControl::Drive1, "Drive1") &&
    rowIs(MainControl::Dir1, "Dir1") && rowIs(MainControl::File1, "File1") &&
    rowIs(MainControl::Label2, "Label2") && rowIs(MainControl::Label3, "Label3") &&
    rowIs(MainControl::Label1, "Label1") && rowIs(MainControl::Mess2, "Mess2") &&
    rowIs(MainControl::Mess1, "Mess1") &&
    kControls.size() == static_cast<std::size_t>(MainControl::Mess1) + 1);

// The button-face background follows the desktop, because no label directly on the window is
// transparent with a fixed text colour. SoftLink covers all of Frame1 and is listed before the
// banner labels, so it lies above them and a press anywhere on the banner reaches it. By tab
// index, focus runs File1, Dir1, Drive1, Command2, Check1, Command1(0), Command1(1), Command3,
// Command1(2), Picture1.
constexpr Window kMainForm{
    .name = "frmnew",
    .caption = kProgramTitle,
    .clientWidth = 5805,
    .clientHeight = 6420,
    .border = Border::FixedSingle,
    .placement = Placement::CentreScreen,
    .showInTaskbar = true,
    .modal = false,
    .background = kSystemButtonFace,
    .font = &kWindowFont,
    .controls = kControls,
};

}  // namespace

// The controls span points at the namespace-scope kControls, so pointers returned by find and
// tabOrder stay valid for the whole run.
const Window& mainForm() {
    return kMainForm;
}

}  // namespace forms
