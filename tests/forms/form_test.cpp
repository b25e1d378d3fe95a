/*
 * Checks the window tables that the renderers walk. Captions are parsed for their access key and
 * the text shown. Every window must have unique names, containers that exist and are frames or
 * picture boxes, distinct tab indexes, unique access keys that lead to controls able to take the
 * focus, and top-level controls inside the client area. The two windows' own focus rules, the
 * names a screen reader speaks, and the rounding of twips to pixels are checked against fixed
 * rows.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "forms/about_form.h"
#include "forms/form.h"
#include "forms/main_form.h"
#include "forms/twips.h"

namespace {

// One caption row: the access key expected, 0 where the caption has none, and the caption as
// drawn, with its marks resolved.
struct CaptionCase {
    const char* caption;
    char key;
    const char* shown;
};

class AccessKeyTest : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(AccessKeyTest, KeyAndShownCaption) {
    const CaptionCase& row = GetParam();
    EXPECT_EQ(forms::accessKey(row.caption), row.key);
    EXPECT_EQ(forms::displayedCaption(row.caption), row.shown);
}

// The rows show the rules: the key comes back upper-cased ("&d" gives 'D') while the shown caption
// keeps the letter as written. "&&" draws one "&". In "&&&X" the first pair is a literal "&" and
// the third mark names X. A final "&" with nothing after it stays as written and gives no key.
INSTANTIATE_TEST_SUITE_P(Captions, AccessKeyTest,
                         ::testing::Values(CaptionCase{"->小写(&L)", 'L', "->小写(L)"},
                                           CaptionCase{"选择目录(&d)：", 'D', "选择目录(d)："},
                                           CaptionCase{"选择全部文件", 0, "选择全部文件"},
                                           CaptionCase{"A && B", 0, "A & B"},
                                           CaptionCase{"&&&X", 'X', "&X"},
                                           CaptionCase{"trailing&", 0, "trailing&"},
                                           CaptionCase{"", 0, ""}));

// Checks that hold for every window: what the renderers rely on when they walk a table.
class WindowTest : public ::testing::TestWithParam<const forms::Window*> {};

TEST_P(WindowTest, NamesAreUniqueAndContainersExist) {
    const forms::Window& window = *GetParam();
    // insert's second member is false for a name already seen, so each duplicate fails once, named
    // by the control.
    std::set<std::string_view> names;
    for (const forms::Control& control : window.controls) {
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
    }
    for (const forms::Control& control : window.controls) {
        if (control.container.empty()) {
            continue;
        }
        // Only controls that name a container are looked up, so an empty container stands for the
        // window itself.
        const forms::Control* container = forms::find(window, control.container);
        ASSERT_NE(container, nullptr) << control.name;
        EXPECT_TRUE(container->kind == forms::ControlKind::Frame ||
                    container->kind == forms::ControlKind::PictureBox)
            << control.name;
    }
}

TEST_P(WindowTest, TabIndexesAreDistinctAndOrderIsAscending) {
    const forms::Window& window = *GetParam();
    std::set<int> indexes;
    for (const forms::Control& control : window.controls) {
        // Negative indexes are left out of the uniqueness check, so controls with them may share a
        // value.
        if (control.tabIndex >= 0) {
            EXPECT_TRUE(indexes.insert(control.tabIndex).second) << control.name;
        }
    }
    const auto order = forms::tabOrder(window);
    ASSERT_FALSE(order.empty());
    // Starting at 1 compares each neighbouring pair: a strictly rising order means no index
    // repeats in the order. Each control after the first must also take the focus.
    for (std::size_t position = 1; position < order.size(); ++position) {
        EXPECT_LT(order[position - 1]->tabIndex, order[position]->tabIndex);
        EXPECT_TRUE(forms::takesFocus(order[position]->kind));
    }
}

TEST_P(WindowTest, EveryAccessKeyHasATargetAndKeysAreUnique) {
    const forms::Window& window = *GetParam();
    std::set<char> keys;
    for (const forms::Control& control : window.controls) {
        const char key = forms::accessKey(control.caption);
        // Zero means the caption has no access key.
        if (key == 0) {
            continue;
        }
        // Keys compare after accessKey upper-cases them, so "&d" on one control and "&D" on
        // another collide.
        EXPECT_TRUE(keys.insert(key).second) << control.name;
        const forms::Control* target = forms::accessKeyTarget(window, control);
        ASSERT_NE(target, nullptr) << control.name;
        EXPECT_TRUE(forms::takesFocus(target->kind)) << control.name;
    }
}

TEST_P(WindowTest, ControlsOnTheWindowLieInsideTheClientArea) {
    const forms::Window& window = *GetParam();
    for (const forms::Control& control : window.controls) {
        if (!control.container.empty() || control.kind == forms::ControlKind::Frame) {
            continue;  // a banner may start above the client area
        }
        EXPECT_GE(control.left, 0) << control.name;
        EXPECT_GE(control.top, 0) << control.name;
        // The far edge is left + width: a control at left 100 and width 50 fits a client width of
        // exactly 150.
        EXPECT_LE(control.left + control.width, window.clientWidth) << control.name;
        EXPECT_LE(control.top + control.height, window.clientHeight) << control.name;
    }
}

// Each window's own name becomes the instance's name, so a failure names the window it came from.
INSTANTIATE_TEST_SUITE_P(Windows, WindowTest,
                         ::testing::Values(&forms::mainForm(), &forms::aboutForm()),
                         [](const auto& param) { return std::string(param.param->name); });

// A label's key passes to the list that follows it: Label3 leads to File1 and Label2 to Dir1.
// File1 is also first in the tab order.
TEST(MainFormTest, LabelsHandTheirKeysToTheListThatFollows) {
    const forms::Window& window = forms::mainForm();
    EXPECT_EQ(forms::accessKeyTarget(window, *forms::find(window, "Label3"))->name, "File1");
    EXPECT_EQ(forms::accessKeyTarget(window, *forms::find(window, "Label2"))->name, "Dir1");
    EXPECT_EQ(forms::tabOrder(window).front()->name, "File1");
}

TEST(AboutFormTest, OnlyTheButtonTakesTheFocusAndItIsTheDefault) {
    const auto order = forms::tabOrder(forms::aboutForm());
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order.front()->name, "buttonok");
    EXPECT_TRUE(order.front()->defaultButton);
}

// The names a screen reader gives the controls, read from the tables as they are.
struct AccessibleNameCase {
    const forms::Window* window;
    const char* control;
    // An empty name means the reader gives the control no fixed name.
    std::string_view name;
};

class AccessibleNameTest : public ::testing::TestWithParam<AccessibleNameCase> {};

TEST_P(AccessibleNameTest, NameAsSpoken) {
    const AccessibleNameCase& row = GetParam();
    const forms::Control* control = forms::find(*row.window, row.control);
    ASSERT_NE(control, nullptr) << row.control;
    EXPECT_EQ(forms::accessibleName(*row.window, *control), row.name);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, AccessibleNameTest,
    ::testing::Values(
        // Lists are named by the label whose access key leads to them.
        AccessibleNameCase{&forms::mainForm(), "File1", "选择文件"},
        AccessibleNameCase{&forms::mainForm(), "Dir1", "选择目录"},
        // The drive list has a name of its own; the meter is named by the label beside it.
        AccessibleNameCase{&forms::mainForm(), "Drive1", "驱动器"},
        AccessibleNameCase{&forms::mainForm(), "Picture1", "转换进度"},
        // Buttons and the check box by their captions, without the access-key mark.
        AccessibleNameCase{&forms::mainForm(), "Command1(0)", "->小写"},
        AccessibleNameCase{&forms::mainForm(), "Command2", "映射网络驱动器"},
        AccessibleNameCase{&forms::mainForm(), "Check1", "选择全部文件"},
        AccessibleNameCase{&forms::aboutForm(), "buttonok", "确定"},
        // What opens the website says so, as its tool tip does.
        AccessibleNameCase{&forms::mainForm(), "SoftLink", forms::kWebsiteToolTip},
        AccessibleNameCase{&forms::aboutForm(), "visitsite", forms::kWebsiteToolTip},
        // A label is read by its own text, which changes; frames and shapes are never read.
        AccessibleNameCase{&forms::mainForm(), "Mess2", ""},
        AccessibleNameCase{&forms::mainForm(), "Label3", ""},
        AccessibleNameCase{&forms::mainForm(), "Frame1", ""},
        AccessibleNameCase{&forms::mainForm(), "Progress1", ""}),
    [](const auto& param) {
        // googletest allows only letters, digits and underscores in a test name, so parentheses
        // become underscores. For example, "Command1(0)" ends up as "<window>_Command1_0_".
        std::string name = std::string(param.param.window->name) + "_" + param.param.control;
        for (char& c : name) {
            if (c == '(' || c == ')') {
                c = '_';
            }
        }
        return name;
    });

// One conversion row: a length in twips, the screen's dots per inch, and the pixel count expected.
struct TwipsCase {
    double twips;
    int dpi;
    int pixels;
};

class TwipsTest : public ::testing::TestWithParam<TwipsCase> {};

TEST_P(TwipsTest, RoundsToTheNearestPixel) {
    EXPECT_EQ(forms::twips::toPixels(GetParam().twips, GetParam().dpi), GetParam().pixels);
}

// At 1440 twips to the inch, 5805 twips at 96 dpi is exactly 387 pixels. At 144 dpi it is 580.5,
// which rounds up to 581, as 292.5 rounds to 293. 7 twips at 96 dpi is about 0.47 pixels and drops
// to 0, while 8 twips, about 0.53 pixels, rounds to 1. -30 twips gives exactly -2.
INSTANTIATE_TEST_SUITE_P(Dpi, TwipsTest,
                         ::testing::Values(TwipsCase{5805, 96, 387}, TwipsCase{5805, 144, 581},
                                           TwipsCase{-30, 96, -2}, TwipsCase{7, 96, 0},
                                           TwipsCase{8, 96, 1}, TwipsCase{2925, 144, 293},
                                           TwipsCase{0, 144, 0}));

}  // namespace
