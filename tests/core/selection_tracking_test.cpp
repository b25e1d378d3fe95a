/*
 * Tests the main window's selection tracking against a fake view: the mouse release and keyboard
 * selection handlers, the check box set by the user or clicked after a folder change, and the
 * recount CountSelectedFiles. The handlers share a MainWindowState, above all the SkipUncheck flag
 * and the recount running and pending flags, which each call receives together with the view. A
 * state table fixes, for a starting list, selection, box value and flag, what box, flag, selection
 * size, count caption and both Command1 buttons hold after one event, and every mouse-release row
 * is replayed as a keyboard event. Further tests check the order of calls the fake logs, that a
 * recount started inside another's yield runs after it, and that a list shrinking during a yield
 * ends the loops.
 */
#include "core/selection_tracking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fake_main_window_view.h"

namespace {

using Control = forms::MainControl;
using testsupport::FakeMainWindowView;

// Returns count names stem0 to stem(count−1), for example namesOf(3) gives f0, f1, f2; a different
// stem gives a new folder names that cannot match the old entries.
std::vector<std::string> namesOf(int count, const std::string& stem = "f") {
    std::vector<std::string> names;
    for (int index = 0; index < count; ++index) {
        names.push_back(stem + std::to_string(index));
    }
    return names;
}

// FolderChange stands for a new folder's listing: the entries are replaced, then the box's click
// handler runs with the box value unchanged.
enum class Event { MouseUp, SelectionKey, UserTicks, UserUnticks, FolderChange };

// One row of the box / flag / display table: the situation before, the event, and what follows.
struct TrackingRow {
    const char* what;
    int entries;
    std::vector<int> selected;
    int boxBefore;
    bool flagBefore;
    Event event;
    int entriesAfterFolderChange;  // only for FolderChange
    int boxAfter;
    bool flagAfter;
    int selectedAfter;
    const char* countCaption;
    bool buttonsEnabled;
};

// Lets the test framework print a failing row by its description instead of its raw bytes.
void PrintTo(const TrackingRow& row, std::ostream* out) {
    *out << row.what;
}

class SelectionTrackingTable : public testing::TestWithParam<TrackingRow> {};

// Sets up the list, then the selection, then the box and flag; the caption "7" and both buttons
// enabled are planted so that rows expecting the handler to leave the display alone can expect
// exactly these values.
TEST_P(SelectionTrackingTable, BoxFlagSelectionAndDisplayFollow) {
    const TrackingRow& row = GetParam();
    core::MainWindowState state;
    FakeMainWindowView view;
    view.setEntries(namesOf(row.entries));
    // Each index is selected by its own call, and the rows count them together, so {1, 3} gives a
    // selection of 2.
    for (const int index : row.selected) {
        view.select({index});
    }
    view.checkValue = row.boxBefore;
    state.SkipUncheck = row.flagBefore;
    // What the window showed before, so that "keeps its values" can be seen.
    view.countCaption = "7";
    view.setEnabled(Control::Command1_0, true);
    view.setEnabled(Control::Command1_1, true);
    // Clears what the setup logged so only the event's own calls remain.
    view.clearLog();

    switch (row.event) {
        case Event::MouseUp:
            core::File1MouseUp(view, state);
            break;
        case Event::SelectionKey:
            core::File1KeyboardSelection(view, state);
            break;
        case Event::UserTicks:
            core::SetCheck1Value(view, state, core::kTicked);
            break;
        case Event::UserUnticks:
            core::SetCheck1Value(view, state, core::kUnticked);
            break;
        // The new list has entriesAfterFolderChange entries named g0 onwards; the old selection is
        // not carried over, as the rows expecting 0 selected show.
        case Event::FolderChange:
            view.setEntries(namesOf(row.entriesAfterFolderChange, "g"));
            core::Check1Click(view, state);
            break;
    }

    EXPECT_EQ(view.checkValue, row.boxAfter);
    EXPECT_EQ(state.SkipUncheck, row.flagAfter);
    EXPECT_EQ(static_cast<int>(view.selectedNames().size()), row.selectedAfter);
    EXPECT_EQ(view.countCaption, row.countCaption);
    EXPECT_EQ(view.enabled(Control::Command1_0), row.buttonsEnabled);
    EXPECT_EQ(view.enabled(Control::Command1_1), row.buttonsEnabled);
}

// Reading a row: list length, selected indices, box and flag before, event, list length after a
// folder change, then box, flag, selection size, caption and button state after. For example, with
// every entry selected a mouse release ticks the box, and an empty list counts as fully selected,
// so it ticks too while the buttons stay off at a count of 0. Unticking with the flag set clears
// only the flag, keeping the four selected and the planted "7". A folder change with the box
// ticked selects all six new entries.
const TrackingRow kTrackingRows[] = {
    // Mouse released, not all selected, box ticked: the flag lets the untick pass without
    // clearing the user's selection, and the notification clears the flag again.
    TrackingRow{"mouse up, some selected, ticked",
                5,
                {1, 3},
                1,
                false,
                Event::MouseUp,
                0,
                0,
                false,
                2,
                "2",
                true},
    TrackingRow{"mouse up, some selected, ticked, flag set",
                5,
                {1},
                1,
                true,
                Event::MouseUp,
                0,
                0,
                false,
                1,
                "1",
                true},
    TrackingRow{"mouse up, some selected, unticked",
                5,
                {0},
                0,
                false,
                Event::MouseUp,
                0,
                0,
                true,
                1,
                "1",
                true},
    TrackingRow{"mouse up, none selected, unticked",
                5,
                {},
                0,
                false,
                Event::MouseUp,
                0,
                0,
                true,
                0,
                "0",
                false},
    TrackingRow{"mouse up, all selected, unticked",
                3,
                {0, 1, 2},
                0,
                false,
                Event::MouseUp,
                0,
                1,
                false,
                3,
                "3",
                true},
    TrackingRow{"mouse up, all selected, unticked, flag set stays",
                3,
                {0, 1, 2},
                0,
                true,
                Event::MouseUp,
                0,
                1,
                true,
                3,
                "3",
                true},
    TrackingRow{"mouse up, all selected, ticked",
                2,
                {0, 1},
                1,
                false,
                Event::MouseUp,
                0,
                1,
                false,
                2,
                "2",
                true},
    TrackingRow{"mouse up, empty list ticks the box",
                0,
                {},
                0,
                false,
                Event::MouseUp,
                0,
                1,
                false,
                0,
                "0",
                false},
    TrackingRow{"user ticks", 4, {2}, 0, true, Event::UserTicks, 0, 1, true, 4, "4", true},
    TrackingRow{
        "user unticks", 4, {0, 1, 2, 3}, 1, false, Event::UserUnticks, 0, 0, false, 0, "0", false},
    TrackingRow{"user unticks with the flag set",
                4,
                {0, 1, 2, 3},
                1,
                true,
                Event::UserUnticks,
                0,
                0,
                false,
                4,
                "7",
                true},
    TrackingRow{
        "folder change, ticked", 2, {}, 1, false, Event::FolderChange, 6, 1, false, 6, "6", true},
    TrackingRow{"folder change, ticked, empty folder",
                2,
                {},
                1,
                false,
                Event::FolderChange,
                0,
                1,
                false,
                0,
                "0",
                false},
    TrackingRow{"folder change, unticked",
                2,
                {0},
                0,
                false,
                Event::FolderChange,
                6,
                0,
                false,
                0,
                "0",
                false},
    TrackingRow{"folder change, unticked, flag set keeps the old display",
                2,
                {0},
                0,
                true,
                Event::FolderChange,
                6,
                0,
                false,
                0,
                "7",
                true},
};

// Each row becomes its own test, named by position under the StateTable prefix.
INSTANTIATE_TEST_SUITE_P(StateTable, SelectionTrackingTable, testing::ValuesIn(kTrackingRows));

// A selection changed with the keyboard is counted as a mouse release counts it: every row of
// the mouse release, the SkipUncheck ones included, holds for a selection key.
std::vector<TrackingRow> keyboardRows() {
    std::vector<TrackingRow> rows;
    // The row is a copy, so changing its event leaves the shared table as it is.
    for (TrackingRow row : kTrackingRows) {
        if (row.event == Event::MouseUp) {
            row.event = Event::SelectionKey;
            rows.push_back(row);
        }
    }
    return rows;
}

// A second prefix keeps these test names apart from the StateTable ones that share the fixture.
INSTANTIATE_TEST_SUITE_P(KeyboardStateTable, SelectionTrackingTable,
                         testing::ValuesIn(keyboardRows()));

// A recount the user asks for while an earlier one is still yielding (a key held down, a click
// during a long count) runs after it, so the last word has the selection as it then stands. Run
// nested, the later recount would end first and the earlier one would then show a count mixed of
// the old and the new selection.
struct NestedRecountRow {
    // outer is the event handled first; inner is fired from inside the outer recount's first
    // yield.
    const char* what;
    Event outer;
    Event inner;
};

void PrintTo(const NestedRecountRow& row, std::ostream* out) {
    *out << row.what;
}

class NestedRecountTable : public testing::TestWithParam<NestedRecountRow> {};

TEST_P(NestedRecountTable, TheLastRecountSeesTheSelectionAsItStands) {
    const NestedRecountRow& row = GetParam();
    // Any event other than MouseUp is sent through the keyboard selection handler.
    const auto recount = [](Event event, testsupport::FakeMainWindowView& view,
                            core::MainWindowState& state) {
        if (event == Event::MouseUp) {
            core::File1MouseUp(view, state);
        } else {
            core::File1KeyboardSelection(view, state);
        }
    };
    core::MainWindowState state;
    FakeMainWindowView view;
    // Four entries, all selected, box ticked: the state the outer recount starts counting from.
    view.setEntries(namesOf(4));
    view.selectAll();
    view.checkValue = core::kTicked;
    // After the first entry has been counted, the user moves to the last entry alone (End).
    bool moved = false;
    // The moved flag makes only the very first yield start the inner recount; later yields, the
    // inner run's own included, do nothing, so the nesting cannot repeat.
    view.onYield = [&](int) {
        if (!moved) {
            moved = true;
            // The same four names are listed again and only the last is selected, as the End key
            // would leave it.
            view.setEntries(namesOf(4));
            view.select({3});
            recount(row.inner, view, state);
        }
    };
    recount(row.outer, view, state);

    // Only f3 is selected and the caption shows 1, the selection after the move; the box ends
    // unticked because not every entry is selected, and neither recount flag is left set, so
    // nothing stays marked as running or queued.
    EXPECT_EQ(view.selectedNames(), std::vector<std::string>{"f3"});
    EXPECT_EQ(view.countCaption, "1");
    EXPECT_TRUE(view.enabled(Control::Command1_0));
    EXPECT_EQ(view.checkValue, core::kUnticked);
    EXPECT_FALSE(state.UserRecountRunning);
    EXPECT_FALSE(state.UserRecountPending);
}

INSTANTIATE_TEST_SUITE_P(
    Nesting, NestedRecountTable,
    testing::Values(NestedRecountRow{"key inside a key", Event::SelectionKey, Event::SelectionKey},
                    NestedRecountRow{"release inside a key", Event::SelectionKey, Event::MouseUp},
                    NestedRecountRow{"key inside a release", Event::MouseUp, Event::SelectionKey},
                    NestedRecountRow{"release inside a release", Event::MouseUp, Event::MouseUp}));

// Four entries with one selected: one yield per entry, then the caption set to 1, then the buttons
// with Command1(1) before Command1(0), and last the box set to 0 because only one of four is
// selected.
TEST(SelectionTrackingTest, RecountYieldsOncePerEntryAndSetsButtonsInOrder) {
    core::MainWindowState state;
    FakeMainWindowView view;
    view.setEntries(namesOf(4));
    view.select({2});
    core::CountSelectedFiles(view, state);
    const std::vector<std::string> expected = {
        "yield",   "yield", "yield", "yield", "Mess2=1", "enable Command1(1)", "enable Command1(0)",
        "Check1=0"};
    EXPECT_EQ(view.log, expected);
}

// With nothing selected, the buttons are disabled in the same order as they are enabled:
// Command1(1) first, then Command1(0).
TEST(SelectionTrackingTest, NoSelectionDisablesUpperButtonFirst) {
    core::MainWindowState state;
    FakeMainWindowView view;
    view.setEntries(namesOf(1));
    core::CountSelectedFiles(view, state);
    EXPECT_EQ(view.logLines("disable"),
              (std::vector<std::string>{"disable Command1(1)", "disable Command1(0)"}));
}

// Ticking five entries yields ten times, two per entry; unticking yields never, as the 0 counted
// after clearLog shows, and leaves nothing selected since the flag was never set.
TEST(SelectionTrackingTest, TickedBranchYieldsTwicePerEntryAndClearingNever) {
    core::MainWindowState state;
    FakeMainWindowView view;
    view.setEntries(namesOf(5));
    core::SetCheck1Value(view, state, core::kTicked);
    EXPECT_EQ(view.yields, 10);
    view.clearLog();
    core::SetCheck1Value(view, state, core::kUnticked);
    EXPECT_EQ(view.yields, 0);
    EXPECT_TRUE(view.selectedNames().empty());
}

// A greyed box makes the click handler return without touching the view, the flag or the selection
// of one.
TEST(SelectionTrackingTest, GreyedBoxDoesNothing) {
    core::MainWindowState state;
    FakeMainWindowView view;
    view.setEntries(namesOf(3));
    view.select({1});
    view.checkValue = core::kGreyed;
    state.SkipUncheck = true;
    core::Check1Click(view, state);
    EXPECT_TRUE(view.log.empty());
    EXPECT_TRUE(state.SkipUncheck);
    EXPECT_EQ(view.selectedNames().size(), 1u);
}

// The user story of the flag: some selected by mouse, tick, untick (only clears the flag), tick
// and untick again (now clears the selection).
TEST(SelectionTrackingTest, UntickAfterPartialSelectionOnlyClearsTheFlagOnce) {
    core::MainWindowState state;
    FakeMainWindowView view;
    view.setEntries(namesOf(3));
    view.select({0});
    // One of three selected with the box not ticked, so the mouse release sets the flag; the test
    // stops here if it does not.
    core::File1MouseUp(view, state);
    ASSERT_TRUE(state.SkipUncheck);
    core::SetCheck1Value(view, state, core::kTicked);
    // This first untick only clears the flag: all three stay selected, and the caption and button
    // show the count of 3.
    core::SetCheck1Value(view, state, core::kUnticked);
    EXPECT_FALSE(state.SkipUncheck);
    EXPECT_EQ(view.selectedNames().size(), 3u);
    EXPECT_EQ(view.countCaption, "3");
    EXPECT_TRUE(view.enabled(Control::Command1_0));
    // With the flag now clear, the second tick and untick clear the selection, setting the caption
    // to 0 and disabling the button.
    core::SetCheck1Value(view, state, core::kTicked);
    core::SetCheck1Value(view, state, core::kUnticked);
    EXPECT_TRUE(view.selectedNames().empty());
    EXPECT_EQ(view.countCaption, "0");
    EXPECT_FALSE(view.enabled(Control::Command1_0));
}

// A yield may let another handler replace the list with a shorter one; no loop may then touch an
// entry past the new end (the fake throws if one does).
TEST(SelectionTrackingTest, ListShrinkingInsideAYieldEndsTheLoops) {
    core::MainWindowState state;
    FakeMainWindowView view;
    view.setEntries(namesOf(10));
    view.onYield = [&](int yieldNumber) {
        if (yieldNumber == 3) {
            view.setEntries(namesOf(2, "short"));
        }
    };
    EXPECT_NO_THROW(core::SetCheck1Value(view, state, core::kTicked));
    // The second callback is installed before the list is refilled with six entries, all selected,
    // so the recount meets a list cut to a single entry at its first yield.
    view.onYield = [&](int yieldNumber) {
        if (yieldNumber == 1) {
            view.setEntries(namesOf(1, "shorter"));
        }
    };
    view.clearLog();
    view.setEntries(namesOf(6));
    view.selectAll();
    EXPECT_NO_THROW(core::CountSelectedFiles(view, state));
}

}  // namespace
