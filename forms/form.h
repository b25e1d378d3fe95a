#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The two windows of the program as data: every control with its kind, container, caption, twips
// geometry, stacking, tab order, access key and look, and each window's own settings. The Qt and
// the Win32 front ends both build their windows by walking these tables, so a change of layout is
// one edit here. Qt-free and OS-free.
namespace forms {

enum class ControlKind {
    Frame,          // a borderless band with a background colour; holds other controls
    ImageArea,      // an image area without a picture: paints nothing, takes mouse presses
    Label,          // static text
    CommandButton,  // push button
    PictureBox,     // a borderless container that can take the focus (the meter's Picture1)
    Shape,          // a rectangle drawn with a chosen raster mode (the meter's bar and frame)
    CheckBox,
    DriveList,
    FolderList,
    FileList,
};

// Colours as the designs store them: 0x00BBGGRR, or a system colour with the high bit set.
using Colour = std::uint32_t;
inline constexpr Colour kSystemColourFlag = 0x80000000u;
inline constexpr Colour kSystemButtonFace = 0x8000000Fu;
inline constexpr Colour kSystemHighlight = 0x8000000Du;
inline constexpr Colour kSystemWindowText = 0x80000008u;

constexpr bool isSystemColour(Colour colour) {
    return (colour & kSystemColourFlag) != 0;
}
constexpr int red(Colour colour) {
    return static_cast<int>(colour & 0xFFu);
}
constexpr int green(Colour colour) {
    return static_cast<int>((colour >> 8) & 0xFFu);
}
constexpr int blue(Colour colour) {
    return static_cast<int>((colour >> 16) & 0xFFu);
}

struct Font {
    std::string_view face;
    int points = 9;
    bool italic = false;
    bool underline = false;
    int charset = 134;  // GB2312; 0 is ANSI

    friend constexpr bool operator==(const Font&, const Font&) = default;
};

// "宋体" 9 points: the default font of both windows.
inline constexpr Font kWindowFont{"宋体", 9, false, false, 134};
// The banner titles: "宋体" 15 points italic.
inline constexpr Font kTitleFont{"宋体", 15, true, false, 134};
// The about window's link: "Times New Roman" 9 points, not underlined at start.
inline constexpr Font kLinkFont{"Times New Roman", 9, false, false, 0};

enum class Alignment { Left, Centre };
enum class Cursor { Arrow, Hand };
// How a shape's pixels meet what lies beneath: the pen replaces it, or pen OR NOT destination
// (draw mode 14, R2_MERGEPENNOT).
enum class DrawMode { Copy, MergePenNot };

// The look of a control. Unset members keep the defaults of the control's kind: the system's
// colours, the window's font, an opaque background, left-aligned text, the arrow cursor, no tip.
struct Look {
    std::optional<Colour> text{};        // text (or, for a shape, its border line) colour
    std::optional<Colour> background{};  // background fill; for a shape its solid fill
    const Font* font = nullptr;          // nullptr: the window's default font
    Alignment alignment = Alignment::Left;
    bool transparent = false;  // a label paints only the strokes of its text
    bool autoSize = false;     // a label takes its caption's size whenever the caption changes
    Cursor cursor = Cursor::Arrow;
    std::string_view toolTip{};
    // Shapes only.
    int borderPixels = 0;  // 0: no border line
    DrawMode drawMode = DrawMode::Copy;
    // How assistive technology names the control, where neither its caption nor a label whose
    // access key leads to it does: a name of its own, or the label beside it that names it.
    std::string_view accessibleName{};
    std::string_view labelledBy{};
};

struct Control {
    std::string_view name;  // as the designs name it; array elements as "Command1(0)"
    ControlKind kind;
    std::string_view container;  // empty: the window itself
    std::string_view caption;    // UTF-8, with "&" before the access letter; empty for none
    int left;                    // twips, within the container's client area
    int top;
    int width;
    int height;
    int tabIndex;  // -1: the kind has no tab index
    Look look;
    bool defaultButton = false;  // Enter presses it wherever the focus is
};

enum class Border {
    FixedSingle,  // title bar with icon, caption, minimize and close boxes; no maximize box
    FixedDialog,  // title bar with caption and close box; no icon, no minimize or maximize box
};
enum class Placement { CentreScreen, CentreOwner };

struct Window {
    std::string_view name;
    std::string_view caption;
    int clientWidth;  // twips
    int clientHeight;
    Border border;
    Placement placement;
    bool showInTaskbar;
    bool modal;
    Colour background;
    const Font* font;
    // In stacking order within each container: an earlier control lies above a later one.
    std::span<const Control> controls;
};

// Whether a control of this kind can take the keyboard focus.
constexpr bool takesFocus(ControlKind kind) {
    switch (kind) {
        case ControlKind::CommandButton:
        case ControlKind::PictureBox:
        case ControlKind::CheckBox:
        case ControlKind::DriveList:
        case ControlKind::FolderList:
        case ControlKind::FileList:
            return true;
        case ControlKind::Frame:
        case ControlKind::ImageArea:
        case ControlKind::Label:
        case ControlKind::Shape:
            break;
    }
    return false;
}

// The control of that name, or nullptr.
const Control* find(const Window& window, std::string_view name);

// The controls that take the focus, in tab order.
std::vector<const Control*> tabOrder(const Window& window);

// The access letter of a caption, upper-cased ('L' for "->小写(&L)"), or 0 for none. "&&" is a
// literal ampersand.
char accessKey(std::string_view caption);

// The caption as shown: the marking "&" removed, "&&" shown as one "&".
std::string displayedCaption(std::string_view caption);

// The control that an access key of `control` acts on: a button itself; for a label the next
// control in tab order that takes the focus; nullptr when there is none.
const Control* accessKeyTarget(const Window& window, const Control& control);

// The name a screen reader gives `control`: a button's or check box's caption, a list's or
// meter's by the label that leads to it (its caption without the access-key mark "(&D)" and the
// closing colon), a control's own name from the table, or else its tool tip. Empty for what is
// read by its own text (labels) and for what is never read (frames, shapes).
std::string accessibleName(const Window& window, const Control& control);

}  // namespace forms
