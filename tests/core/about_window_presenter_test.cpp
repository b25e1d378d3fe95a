// The about window's procedures against a recording view.
#include "core/about_window_presenter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Logs captions, website openings and closings in call order, and keeps only the latest underline
// state.
class RecordingAboutView : public core::AboutWindowView {
public:
    std::vector<std::string> log;
    bool underlined = false;
    void setVersionCaption(const std::string& text) override { log.push_back("Label3=" + text); }
    void setLinkUnderlined(bool on) override { underlined = on; }
    void openMakerWebsite() override { log.push_back("website"); }
    void closeWindow() override { log.push_back("close"); }
};

// A new view and presenter are made on each pass, so the second pass checks that loading sets
// exactly one caption and nothing carries over from an earlier opening.
TEST(AboutWindowPresenter, EachOpeningAppendsTheVersionOnce) {
    for (int opening = 0; opening < 2; ++opening) {
        RecordingAboutView view;
        core::AboutWindowPresenter about(view);
        about.load();
        EXPECT_EQ(view.log, std::vector<std::string>{"Label3=版本：1.00"});
    }
}

// The link stays underlined until the pointer crosses the bare background.
TEST(AboutWindowPresenter, TheUnderlineFollowsTheLinkAndTheBackground) {
    RecordingAboutView view;
    core::AboutWindowPresenter about(view);
    about.mouseMovedOverLink();
    EXPECT_TRUE(view.underlined);
    // A second move over the link keeps the underline; only the background clears it.
    about.mouseMovedOverLink();
    EXPECT_TRUE(view.underlined);
    about.mouseMovedOverBackground();
    EXPECT_FALSE(view.underlined);
}

// A button and whether pressing the link with it should open the website.
struct LinkPressRow {
    core::MouseButton button;
    bool opens;
};

class AboutLinkPress : public testing::TestWithParam<LinkPressRow> {};

TEST_P(AboutLinkPress, OnlyTheLeftButtonOpensTheWebsiteAndTheWindowStays) {
    RecordingAboutView view;
    core::AboutWindowPresenter about(view);
    // Two presses show that each left press opens the website again and that no press closes the
    // window.
    about.linkPressed(GetParam().button);
    about.linkPressed(GetParam().button);
    const std::vector<std::string> expected = GetParam().opens
                                                  ? std::vector<std::string>{"website", "website"}
                                                  : std::vector<std::string>{};
    EXPECT_EQ(view.log, expected);
}

INSTANTIATE_TEST_SUITE_P(Rows, AboutLinkPress,
                         testing::Values(LinkPressRow{core::MouseButton::Left, true},
                                         LinkPressRow{core::MouseButton::Right, false},
                                         LinkPressRow{core::MouseButton::Middle, false}));

// OK only closes: no caption or website entry is logged.
TEST(AboutWindowPresenter, OkCloses) {
    RecordingAboutView view;
    core::AboutWindowPresenter about(view);
    about.okClicked();
    EXPECT_EQ(view.log, std::vector<std::string>{"close"});
}

}  // namespace
