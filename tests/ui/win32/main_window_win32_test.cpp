// The Windows main window, created for real under Wine and driven with messages over real
// temporary folders: conversion runs, the select-all box and the recount, closing during a run,
// the keyboard through the dialog manager, the layout at two DPIs, an unavailable drive and the
// run report.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <memory>
#include <utility>

#include "core/run_journal.h"
#include "forms/main_form.h"
#include "forms/twips.h"
#include "platform/folder_listing.h"
#include "platform/network_drive_dialog.h"
#include "platform/paths.h"
#include "platform/volumes.h"
#include "support/absent_drive.h"
#include "support/fake_volume_source.h"
#include "support/interrupted_run.h"
#include "support/param_name.h"
#include "ui/win32/about_window.h"
#include "ui/win32/form_builder.h"
#include "ui/win32/geometry.h"
#include "window_driver.h"

namespace {

using forms::MainControl;

using testsupport::absentDriveLetter;

using win32test::pressAlt;
using win32test::pressKey;
using win32test::pump;
using win32test::WindowInFolder;

const std::vector<std::string> kMixedCase = {"ReadMe.TXT", "Photo.JPG", "报告.DOCX", "notes.md"};

// Every message shown, for a failure's report.
std::string messageTexts(const win32test::Recorder& recorder) {
    std::string texts;
    for (const win32test::ShownMessage& message : recorder.messages) {
        texts += ui::win32::narrow(message.text) + "\n";
    }
    return texts;
}

std::vector<std::string> sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

// ---------------------------------------------------------------------------------------------
// Conversion runs started by BM_CLICK.

struct RunRow {
    const char* description;
    MainControl button;
    std::vector<std::string> expected;
};

class ConversionByButtonTest : public testing::TestWithParam<RunRow> {};

TEST_P(ConversionByButtonTest, SelectAllThenTheButtonRenamesEveryFile) {
    WindowInFolder test(kMixedCase);
    EXPECT_FALSE(test.enabled(MainControl::Command1_0));
    EXPECT_FALSE(test.enabled(MainControl::Command1_1));
    test.click(MainControl::Check1);
    EXPECT_EQ(test.selectedEntries(), 4);
    EXPECT_EQ(test.countCaption(), L"4");
    ASSERT_TRUE(test.enabled(GetParam().button));

    test.click(GetParam().button);

    EXPECT_EQ(sorted(test.folder().entries()), sorted(GetParam().expected));
    EXPECT_EQ(sorted(test.entries()), sorted(GetParam().expected));
    EXPECT_EQ(test.window().caption(MainControl::Lbl_ProcNum), L"100%");
    EXPECT_DOUBLE_EQ(test.window().progressBarWidth(), 2925.0);
    EXPECT_TRUE(test.recorder().messages.empty());
    // The re-read list has nothing selected; the final recount then unticks the box (its
    // notification only clears the flag) and disables both conversion buttons.
    EXPECT_EQ(test.selectedEntries(), 0);
    EXPECT_EQ(test.countCaption(), L"0");
    EXPECT_EQ(test.check1(), BST_UNCHECKED);
    EXPECT_FALSE(test.window().state().SkipUncheck);
    EXPECT_FALSE(test.enabled(MainControl::Command1_0));
    EXPECT_FALSE(test.enabled(MainControl::Command1_1));
    // Every other control takes input again; the contents are those of the files.
    for (const MainControl row :
         {MainControl::Drive1, MainControl::Dir1, MainControl::File1, MainControl::Command1_2,
          MainControl::Command2, MainControl::Command3, MainControl::Check1}) {
        EXPECT_TRUE(test.enabled(row)) << static_cast<int>(row);
    }
    EXPECT_EQ(test.folder().readFile(GetParam().expected[0]).size(), 10u);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, ConversionByButtonTest,
    testing::Values(RunRow{"lower",
                           MainControl::Command1_0,
                           {"readme.txt", "photo.jpg", "报告.docx", "notes.md"}},
                    RunRow{"upper",
                           MainControl::Command1_1,
                           {"README.TXT", "PHOTO.JPG", "报告.DOCX", "NOTES.MD"}}),
    [](const testing::TestParamInfo<RunRow>& row) { return row.param.description; });

TEST(ConversionRunWin32Test, FileInUseIsReportedInChinese) {
    WindowInFolder test({"Locked.TXT", "Free.TXT"});
    const std::wstring locked = ui::win32::widen(test.folder().pathOf("Locked.TXT"));
    const HANDLE held = CreateFileW(locked.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    test.click(MainControl::Check1);
    test.click(MainControl::Command1_0);
    CloseHandle(held);

    EXPECT_EQ(sorted(test.folder().entries()), sorted({"Locked.TXT", "free.txt"}));
    ASSERT_EQ(test.recorder().messages.size(), 1u);
    const win32test::ShownMessage& report = test.recorder().messages[0];
    EXPECT_EQ(report.title, ui::win32::widen(forms::kProgramTitle));
    EXPECT_EQ(report.style, static_cast<UINT>(MB_ICONWARNING | MB_OK));
    EXPECT_NE(report.text.find(L"有 1 个文件未能改名"), std::wstring::npos);
    EXPECT_NE(report.text.find(
                  L"Locked.TXT → locked.txt：无法改为临时名称，文件名未变（文件正被其他程序使用）"),
              std::wstring::npos)
        << ui::win32::narrow(report.text);
}

// ---------------------------------------------------------------------------------------------
// The select-all box and the recount, through the real check box and list.

// In the row where every entry ends selected by mouse, the first click (of entry 0 alone) has set
// the flag, and the second, which ticks the box, leaves it as it was.
enum class Action {
    DeselectOneByMouse,  // Ctrl+click on entry 1
    SelectSomeByMouse,   // click entry 0, Ctrl+click entry 2
    SelectAllByMouse,    // click entry 0, Shift+click the last entry
    ClickBox,            // the user clicks the check box
    CtrlA,               // Ctrl+A in the list
    ShiftDown,           // Shift+Down in the list from entry 0
};

struct SkipRow {
    const char* description;
    bool boxTickedBefore;  // ticked by a click of the box (so every entry is selected)
    bool flagBefore;
    Action action;
    const wchar_t* count;
    int box;
    bool flagAfter;
    int selected;
    bool buttons;
};

class SkipUncheckWin32Test : public testing::TestWithParam<SkipRow> {};

TEST_P(SkipUncheckWin32Test, BoxFlagLabelAndButtonsFollowTheTable) {
    const SkipRow& row = GetParam();
    WindowInFolder test({"a.txt", "b.txt", "c.txt", "d.txt"});
    if (row.boxTickedBefore) {
        test.click(MainControl::Check1);
        ASSERT_EQ(test.selectedEntries(), 4);
    }
    test.window().state().SkipUncheck = row.flagBefore;
    SetFocus(test.control(MainControl::File1));

    switch (row.action) {
        case Action::DeselectOneByMouse:
            test.clickEntry(1, MK_CONTROL);
            break;
        case Action::SelectSomeByMouse:
            test.clickEntry(0);
            test.clickEntry(2, MK_CONTROL);
            break;
        case Action::SelectAllByMouse:
            test.clickEntry(0);
            test.clickEntry(3, MK_SHIFT);
            break;
        case Action::ClickBox:
            test.click(MainControl::Check1);
            break;
        case Action::CtrlA:
            win32test::holdKey(VK_CONTROL, true);
            pressKey('A');
            win32test::holdKey(VK_CONTROL, false);
            break;
        case Action::ShiftDown:
            test.clickEntry(0);
            win32test::holdKey(VK_SHIFT, true);
            pressKey(VK_DOWN);
            win32test::holdKey(VK_SHIFT, false);
            break;
    }

    EXPECT_EQ(test.countCaption(), row.count);
    EXPECT_EQ(test.check1(), row.box);
    EXPECT_EQ(test.window().state().SkipUncheck, row.flagAfter);
    EXPECT_EQ(test.selectedEntries(), row.selected);
    EXPECT_EQ(test.enabled(MainControl::Command1_0), row.buttons);
    EXPECT_EQ(test.enabled(MainControl::Command1_1), row.buttons);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, SkipUncheckWin32Test, testing::Values(
    SkipRow{"mouse_not_all_selected_box_ticked",      true,  false, Action::DeselectOneByMouse, L"3", BST_UNCHECKED, false, 3, true},
    SkipRow{"mouse_not_all_selected_box_ticked_flag", true,  true,  Action::DeselectOneByMouse, L"3", BST_UNCHECKED, false, 3, true},
    SkipRow{"mouse_not_all_selected_box_unticked",    false, false, Action::SelectSomeByMouse,  L"2", BST_UNCHECKED, true,  2, true},
    SkipRow{"mouse_all_selected_box_unticked",        false, false, Action::SelectAllByMouse,   L"4", BST_CHECKED,   true,  4, true},
    SkipRow{"user_ticks_the_box",                     false, false, Action::ClickBox,           L"4", BST_CHECKED,   false, 4, true},
    SkipRow{"user_unticks_the_box",                   true,  false, Action::ClickBox,           L"0", BST_UNCHECKED, false, 0, false},
    SkipRow{"user_unticks_the_box_flag_set",          true,  true,  Action::ClickBox,           L"4", BST_UNCHECKED, false, 4, true},
    SkipRow{"keyboard_ctrl_a_recounts",               false, false, Action::CtrlA,              L"4", BST_CHECKED,   false, 4, true},
    SkipRow{"keyboard_shift_down_recounts",           false, false, Action::ShiftDown,          L"2", BST_UNCHECKED, true,  2, true}),
    [](const testing::TestParamInfo<SkipRow>& row) { return row.param.description; });
// clang-format on

TEST(SelectionWin32Test, TickedBoxSelectsTheFilesOfANewFolder) {
    WindowInFolder test({"a.txt"});
    test.folder().makeFolder("Sub");
    test.folder().writeFile("Sub\\x.txt");
    test.folder().writeFile("Sub\\y.txt");
    // The same folder again: its rows are read anew, its files stay as they are.
    ASSERT_EQ(test.window().presenter().openFolder(test.folder().path()), 0);
    test.click(MainControl::Check1);
    const HWND folders = test.control(MainControl::Dir1);
    const auto& rows = test.window().Dir1.rows();
    const auto sub =
        std::find_if(rows.begin(), rows.end(), [](const auto& row) { return row.name == "Sub"; });
    ASSERT_NE(sub, rows.end());
    SendMessageW(folders, LB_SETCURSEL, static_cast<WPARAM>(sub - rows.begin()), 0);
    SetFocus(folders);
    pressKey(VK_RETURN);

    EXPECT_EQ(test.window().folderPath(), test.folder().pathOf("Sub"));
    EXPECT_EQ(test.entries(), (std::vector<std::string>{"x.txt", "y.txt"}));
    EXPECT_EQ(test.selectedEntries(), 2);
    EXPECT_EQ(test.countCaption(), L"2");
}

// ---------------------------------------------------------------------------------------------
// Closing.

TEST(ClosingWin32Test, CloseIsRefusedDuringARunAndTheRunGoesOn) {
    // The banner stays live during a run: a press on it, posted before the run, is handled by
    // one of the run's yields, and from there the window is asked to close.
    struct DuringRun {
        HWND window = nullptr;
        HWND drives = nullptr;
        int presses = 0;
        bool driveListEnabled = true;
        bool aliveAfterClose = false;
    };
    auto during = std::make_shared<DuringRun>();
    ui::win32::MainWindowServices services;
    services.openWebsite = [during] {
        ++during->presses;
        during->driveListEnabled = IsWindowEnabled(during->drives) != FALSE;
        SendMessageW(during->window, WM_CLOSE, 0, 0);
        during->aliveAfterClose = IsWindow(during->window) != FALSE;
    };
    WindowInFolder test(kMixedCase, services);
    const HWND hwnd = test.window().hwnd();
    during->window = hwnd;
    during->drives = test.control(MainControl::Drive1);
    test.click(MainControl::Check1);
    PostMessageW(test.control(MainControl::Frame1), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    PostMessageW(hwnd, WM_CLOSE, 0, 0);
    SendMessageW(test.control(MainControl::Command1_0), BM_CLICK, 0, 0);

    EXPECT_EQ(during->presses, 1);
    EXPECT_FALSE(during->driveListEnabled);
    EXPECT_TRUE(during->aliveAfterClose);
    EXPECT_TRUE(IsWindow(hwnd));
    EXPECT_EQ(sorted(test.folder().entries()),
              sorted({"readme.txt", "photo.jpg", "报告.docx", "notes.md"}));
    EXPECT_EQ(test.recorder().processEnds, 0);
    // After the run the session may end and the window closes.
    EXPECT_EQ(SendMessageW(hwnd, WM_QUERYENDSESSION, 0, 0), TRUE);
    SendMessageW(hwnd, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(hwnd));
}

// The end of the session during a run, as the system announces it: the query (which the window
// refuses while the run is in progress) or the end itself. Either one stops the run after the
// file in hand; the run ends in good order (no temporary name left, its journal deleted) and the
// program ends without a message.
struct EndOfSessionRow {
    const char* what;
    UINT message;
    WPARAM wParam;
    LRESULT answer;
};

void PrintTo(const EndOfSessionRow& row, std::ostream* out) {
    *out << row.what;
}

class EndOfSessionWin32Test : public testing::TestWithParam<EndOfSessionRow> {};

TEST_P(EndOfSessionWin32Test, StopsTheRunAfterTheFileInHandAndEndsTheProgram) {
    struct DuringRun {
        ui::win32::MainWindow* window = nullptr;
        const testsupport::TempFolder* journals = nullptr;
        int sent = 0;
        LRESULT answer = -1;
        int doneWhenSent = -1;
        std::vector<std::string> journalsWhenSent;
    };
    // Every name changes in lower case, so that a converted file is told by its name.
    const std::vector<std::string> files = {"ReadMe.Txt", "Photo.Jpg", "Notes.Md", "Data.Csv"};
    auto during = std::make_shared<DuringRun>();
    const EndOfSessionRow row = GetParam();
    ui::win32::MainWindowServices services;
    services.yielded = [during, row] {
        // Once the first file is converted, the session ends.
        if (during->sent == 0 && during->window->state().DoneFiles == 1) {
            ++during->sent;
            during->journalsWhenSent = during->journals->entries();
            during->answer =
                SendMessageW(during->window->hwnd(), row.message, row.wParam, ENDSESSION_LOGOFF);
            during->doneWhenSent = during->window->state().DoneFiles;
        }
    };
    WindowInFolder test(files, services);
    during->window = &test.window();
    during->journals = &test.journals();
    const HWND hwnd = test.window().hwnd();
    test.click(MainControl::Check1);
    ASSERT_EQ(test.selectedEntries(), 4);

    SendMessageW(test.control(MainControl::Command1_0), BM_CLICK, 0, 0);
    pump();

    EXPECT_EQ(during->sent, 1);
    EXPECT_EQ(during->answer, row.answer);
    EXPECT_EQ(during->doneWhenSent, 1);
    // The run kept its journal in the folder it was given while it ran.
    ASSERT_EQ(during->journalsWhenSent.size(), 1u);
    EXPECT_TRUE(during->journalsWhenSent[0].ends_with(".journal"));
    // One file converted, the other three as they were, no temporary name anywhere.
    const std::vector<std::string> after = test.folder().entries();
    ASSERT_EQ(after.size(), files.size());
    int converted = 0;
    int untouched = 0;
    for (const std::string& name : after) {
        EXPECT_NE(name.front(), '~') << name;
        if (std::find(files.begin(), files.end(), name) != files.end()) {
            ++untouched;
        } else {
            ++converted;
        }
    }
    EXPECT_EQ(converted, 1);
    EXPECT_EQ(untouched, 3);
    EXPECT_TRUE(test.journals().entries().empty());
    // The program ended, with no report shown.
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(test.recorder().processEnds, 1);
    EXPECT_TRUE(test.recorder().messages.empty());
}

INSTANTIATE_TEST_SUITE_P(Messages, EndOfSessionWin32Test,
                         testing::Values(EndOfSessionRow{"the query", WM_QUERYENDSESSION, 0, FALSE},
                                         EndOfSessionRow{"the end", WM_ENDSESSION, TRUE, 0}),
                         [](const testing::TestParamInfo<EndOfSessionRow>& row) {
                             return row.param.message == WM_QUERYENDSESSION ? std::string("Query")
                                                                            : std::string("End");
                         });

TEST(ClosingWin32Test, ExitButtonClosesTheWindowAndEndsTheProcess) {
    WindowInFolder test({"a.txt"});
    const HWND hwnd = test.window().hwnd();
    test.click(MainControl::Command1_2);
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(test.recorder().processEnds, 1);
}

// ---------------------------------------------------------------------------------------------
// The journal of a run that was interrupted, repaired at the start.

TEST(RunJournalWin32Test, AnInterruptedRunIsRepairedAtTheStartAndTheUserIsTold) {
    // The run was killed between the two renames of ReadMe.TXT: the file is under its temporary
    // name and the journal is left in the journal folder.
    WindowInFolder test({"~readme.txt", "notes.md"});
    const core::RunJournal journal = testsupport::interruptedRunJournal(
        test.folder().path(), {{"ReadMe.TXT", "readme.txt", "~readme.txt"}});
    test.journals().writeFile("run-1.journal", core::encodeRunJournal(journal));
    EXPECT_EQ(sorted(test.entries()), sorted({"notes.md", "~readme.txt"}));

    test.window().finishStartUp();
    pump();

    EXPECT_EQ(sorted(test.folder().entries()), sorted({"notes.md", "readme.txt"}));
    EXPECT_EQ(test.folder().readFile("readme.txt"), "~readme.txt");
    EXPECT_EQ(sorted(test.entries()), sorted({"notes.md", "readme.txt"}));
    EXPECT_TRUE(test.journals().entries().empty());
    ASSERT_EQ(test.recorder().messages.size(), 1u);
    const win32test::ShownMessage& shown = test.recorder().messages[0];
    EXPECT_NE(shown.text.find(L"~readme.txt → readme.txt：已完成转换"), std::wstring::npos);
    EXPECT_EQ(shown.title, ui::win32::widen(forms::kProgramTitle));
    EXPECT_EQ(shown.style, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));

    // Repaired once: the next start has nothing to tell.
    test.window().finishStartUp();
    EXPECT_EQ(test.recorder().messages.size(), 1u);
}

// The end of the program asked for while the first of the start's notices is on screen (the
// window is closed, or the session ends): that notice is the last one, the window goes and the
// program ends. The start has two notices to give: the repair of an interrupted run, then the
// files beyond the list.
struct EndDuringStartRow {
    const char* what;
    std::vector<std::pair<UINT, WPARAM>> sent;  // to the window from within the first notice
    std::size_t notices;
    bool windowLeft;
    bool endRequested;
    int processEnds;
};

void PrintTo(const EndDuringStartRow& row, std::ostream* out) {
    *out << row.what;
}

class EndDuringStartWin32Test : public testing::TestWithParam<EndDuringStartRow> {};

TEST_P(EndDuringStartWin32Test, TheFirstNoticeIsTheLastAndTheProgramEnds) {
    const EndDuringStartRow& row = GetParam();
    auto shown = std::make_shared<std::vector<std::wstring>>();
    bool started = false;
    ui::win32::MainWindowServices services;
    services.messageBox = [shown, &started, &row](HWND owner, const std::wstring& text,
                                                  const std::wstring&, UINT) {
        shown->push_back(text);
        if (started && shown->size() == 1) {
            for (const auto& [message, wParam] : row.sent) {
                SendMessageW(owner, message, wParam, ENDSESSION_LOGOFF);
            }
        }
        return IDOK;
    };
    WindowInFolder test({"~readme.txt", "notes.md", "todo.txt"}, services);
    ASSERT_TRUE(shown->empty());
    const core::RunJournal journal = testsupport::interruptedRunJournal(
        test.folder().path(), {{"ReadMe.TXT", "readme.txt", "~readme.txt"}});
    test.journals().writeFile("run-1.journal", core::encodeRunJournal(journal));
    test.window().state().FileListLimit = 2;
    const HWND hwnd = test.window().hwnd();
    started = true;

    test.window().finishStartUp();
    pump();

    ASSERT_EQ(shown->size(), row.notices);
    EXPECT_NE((*shown)[0].find(L"~readme.txt → readme.txt：已完成转换"), std::wstring::npos);
    if (row.notices == 2) {
        EXPECT_NE((*shown)[1].find(L"另有 1 个文件未列出"), std::wstring::npos);
    }
    EXPECT_EQ(IsWindow(hwnd) != FALSE, row.windowLeft);
    EXPECT_EQ(test.window().presenter().endRequested(), row.endRequested);
    EXPECT_EQ(test.recorder().processEnds, row.processEnds);
    // The repair itself was done before its notice.
    EXPECT_TRUE(test.journals().entries().empty());
}

// A close ends the program through the message loop (the window's end posts the quit, and the
// program's main sees the end asked for); the session's end ends the process at once.
INSTANTIATE_TEST_SUITE_P(
    Messages, EndDuringStartWin32Test,
    testing::Values(
        EndDuringStartRow{"nothing", {}, 2, true, false, 0},
        EndDuringStartRow{"close", {{WM_CLOSE, 0}}, 1, false, true, 0},
        EndDuringStartRow{
            "session end", {{WM_QUERYENDSESSION, 0}, {WM_ENDSESSION, TRUE}}, 1, false, true, 1},
        EndDuringStartRow{"session end cancelled",
                          {{WM_QUERYENDSESSION, 0}, {WM_ENDSESSION, FALSE}},
                          2,
                          true,
                          false,
                          0}),
    [](const testing::TestParamInfo<EndDuringStartRow>& row) {
        return testsupport::alphanumericName(row.param.what);
    });

TEST(RunJournalWin32Test, ARunThatEndsDeletesItsJournal) {
    WindowInFolder test(kMixedCase);
    test.click(MainControl::Check1);
    test.click(MainControl::Command1_1);
    EXPECT_EQ(sorted(test.folder().entries()),
              sorted({"README.TXT", "PHOTO.JPG", "报告.DOCX", "NOTES.MD"}));
    EXPECT_TRUE(test.journals().entries().empty());
    EXPECT_TRUE(test.recorder().messages.empty());
}

// ---------------------------------------------------------------------------------------------
// The keyboard through the dialog manager.

TEST(KeyboardWin32Test, TabVisitsTheEnabledControlsInTabOrder) {
    WindowInFolder test({"a.txt"});
    const forms::Window& form = forms::mainForm();
    // Rows as numbers, so that a failure prints them.
    std::vector<std::size_t> expected;
    for (const forms::Control* control : forms::tabOrder(form)) {
        const auto row = static_cast<std::size_t>(control - form.controls.data());
        if (test.enabled(static_cast<MainControl>(row))) {
            expected.push_back(row);
        }
    }
    const auto file1 = static_cast<std::size_t>(MainControl::File1);
    ASSERT_EQ(expected.front(), file1);
    expected.push_back(file1);  // and round again
    EXPECT_EQ(GetFocus(), test.control(MainControl::File1));

    std::vector<std::size_t> visited = {file1};
    for (std::size_t step = 1; step < expected.size(); ++step) {
        pressKey(VK_TAB);
        const HWND focus = GetFocus();
        std::size_t found = form.controls.size();
        for (std::size_t row = 0; row < form.controls.size(); ++row) {
            if (focus != nullptr && test.control(static_cast<MainControl>(row)) == focus) {
                found = row;
            }
        }
        visited.push_back(found);
    }
    EXPECT_EQ(visited, expected);
}

struct AccessKeyRow {
    const char* description;
    wchar_t letter;
    bool selectAllFirst;
    // What the key must have done.
    std::vector<std::string> files;  // the folder afterwards
    int networkDialogs;
    int processEnds;
    std::optional<MainControl> focus;  // the control with the focus afterwards, if checked
};

class AccessKeyWin32Test : public testing::TestWithParam<AccessKeyRow> {};

TEST_P(AccessKeyWin32Test, AltAndTheLetter) {
    const AccessKeyRow& row = GetParam();
    WindowInFolder test({"Mixed.Txt"});
    if (row.selectAllFirst) {
        test.click(MainControl::Check1);
    }
    SetFocus(test.control(MainControl::Check1));
    pressAlt(row.letter);

    EXPECT_EQ(test.folder().entries(), row.files);
    EXPECT_EQ(test.recorder().networkDialogs, row.networkDialogs);
    EXPECT_EQ(test.recorder().processEnds, row.processEnds);
    if (row.focus) {
        EXPECT_EQ(GetFocus(), test.control(*row.focus));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, AccessKeyWin32Test, testing::Values(
    AccessKeyRow{"L_lowers",                       L'l', true,  {"mixed.txt"}, 0, 0, std::nullopt},
    AccessKeyRow{"U_uppers",                       L'u', true,  {"MIXED.TXT"}, 0, 0, std::nullopt},
    AccessKeyRow{"L_does_nothing_while_disabled",  L'l', false, {"Mixed.Txt"}, 0, 0, MainControl::Check1},
    AccessKeyRow{"U_does_nothing_while_disabled",  L'u', false, {"Mixed.Txt"}, 0, 0, MainControl::Check1},
    AccessKeyRow{"N_opens_the_network_dialog",     L'n', false, {"Mixed.Txt"}, 1, 0, std::nullopt},
    AccessKeyRow{"E_exits",                        L'e', false, {"Mixed.Txt"}, 0, 1, std::nullopt},
    AccessKeyRow{"F_focuses_the_file_list",        L'f', false, {"Mixed.Txt"}, 0, 0, MainControl::File1},
    AccessKeyRow{"D_focuses_the_folder_list",      L'd', false, {"Mixed.Txt"}, 0, 0, MainControl::Dir1}),
    [](const testing::TestParamInfo<AccessKeyRow>& row) { return row.param.description; });
// clang-format on

// A keyboard-only user: Tab to the box, Space ticks it, Alt+L lowers every name, Ctrl+A and Alt+U
// upper them, Alt+E ends the program.
TEST(KeyboardWin32Test, KeyboardAloneConvertsAndExits) {
    WindowInFolder test({"ReadMe.TXT", "Photo.JPG"});
    ASSERT_EQ(GetFocus(), test.control(MainControl::File1));
    for (int tab = 0; tab < 4; ++tab) {
        pressKey(VK_TAB);
    }
    ASSERT_EQ(GetFocus(), test.control(MainControl::Check1));
    pressKey(VK_SPACE);
    EXPECT_EQ(test.check1(), BST_CHECKED);
    EXPECT_EQ(test.countCaption(), L"2");

    pressAlt(L'l');
    EXPECT_EQ(sorted(test.folder().entries()), sorted({"readme.txt", "photo.jpg"}));
    // The run leaves nothing selected and its button off: the focus is on the file list, where
    // Ctrl+A selects every entry again and the count follows.
    EXPECT_EQ(GetFocus(), test.control(MainControl::File1));
    win32test::holdKey(VK_CONTROL, true);
    pressKey('A');
    win32test::holdKey(VK_CONTROL, false);
    EXPECT_EQ(test.countCaption(), L"2");
    pressAlt(L'u');
    EXPECT_EQ(sorted(test.folder().entries()), sorted({"README.TXT", "PHOTO.JPG"}));
    const HWND hwnd = test.window().hwnd();
    pressAlt(L'e');
    EXPECT_FALSE(IsWindow(hwnd));
    EXPECT_EQ(test.recorder().processEnds, 1);
}

TEST(KeyboardWin32Test, AltAOpensTheAboutWindowAndEnterClosesIt) {
    int shown = 0;
    bool ownerDisabled = false;
    ui::win32::MainWindowServices services;
    services.aboutShown = [&](ui::win32::AboutWindow& about) {
        ++shown;
        ownerDisabled = IsWindowEnabled(about.owner()) == FALSE;
        pressKey(VK_RETURN);
    };
    WindowInFolder test({"a.txt"}, services);
    pressAlt(L'a');
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(IsWindowEnabled(test.window().hwnd()));
}

TEST(KeyboardWin32Test, EnterOnAFocusedButtonPressesIt) {
    WindowInFolder test({"a.txt"});
    SetFocus(test.control(MainControl::Command2));
    pressKey(VK_RETURN);
    EXPECT_EQ(test.recorder().networkDialogs, 1);
    // Enter in the file list presses nothing: the window has no default button.
    SetFocus(test.control(MainControl::File1));
    pressKey(VK_RETURN);
    EXPECT_EQ(test.recorder().networkDialogs, 1);
    EXPECT_EQ(test.recorder().processEnds, 0);
}

// ---------------------------------------------------------------------------------------------
// Layout: every control at its table row, at 96 and at 144 DPI.

class LayoutWin32Test : public testing::TestWithParam<int> {};

TEST_P(LayoutWin32Test, EveryControlAtItsTableRow) {
    const int dpi = GetParam();
    WindowInFolder test({"a.txt"});
    ui::win32::MainWindow& window = test.window();
    if (window.dpi() != dpi) {
        RECT suggested{0, 0, 800, 600};
        SendMessageW(window.hwnd(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi),
                     reinterpret_cast<LPARAM>(&suggested));
        pump();
    }
    ASSERT_EQ(window.dpi(), dpi);
    win32test::expectEveryControlAtItsRow(
        window.hwnd(), forms::mainForm(), dpi, [&](std::size_t row) {
            RECT actual = window.controlRect(static_cast<MainControl>(row));
            if (static_cast<MainControl>(row) == MainControl::Progress1) {
                // Emptied by the load handler: its width is the progress arithmetic's.
                EXPECT_EQ(actual.right, actual.left);
                actual.right = ui::win32::controlRect(forms::mainForm().controls[row], dpi).right;
            }
            return actual;
        });
}

INSTANTIATE_TEST_SUITE_P(Dpi, LayoutWin32Test, testing::Values(96, 144),
                         [](const testing::TestParamInfo<int>& row) {
                             return "dpi" + std::to_string(row.param);
                         });

// The form builder: a native control for each row that is a window of its own, with the row's
// identifier and caption; none for a row that its container paints.
TEST(LayoutWin32Test, EveryNativeControlCarriesItsRow) {
    WindowInFolder test({"a.txt"});
    const forms::Window& form = forms::mainForm();
    for (std::size_t row = 0; row < form.controls.size(); ++row) {
        const forms::Control& control = form.controls[row];
        const HWND native = test.control(static_cast<MainControl>(row));
        const bool painted = control.kind == forms::ControlKind::Label ||
                             control.kind == forms::ControlKind::Shape ||
                             control.kind == forms::ControlKind::ImageArea;
        if (painted) {
            EXPECT_EQ(native, nullptr) << control.name;
            continue;
        }
        ASSERT_NE(native, nullptr) << control.name;
        EXPECT_EQ(GetDlgCtrlID(native), ui::win32::controlId(row)) << control.name;
        if (control.kind == forms::ControlKind::CommandButton ||
            control.kind == forms::ControlKind::CheckBox) {
            wchar_t text[64] = {};
            GetWindowTextW(native, text, 64);
            EXPECT_EQ(std::wstring(text), ui::win32::widen(control.caption)) << control.name;
        }
    }
}

TEST(LayoutWin32Test, LoadHandlerState) {
    WindowInFolder test({"a.txt"});
    EXPECT_EQ(test.window().caption(MainControl::Label4), L"版本：1.00");
    EXPECT_EQ(test.window().caption(MainControl::Lbl_ProcNum), L"0%");
    EXPECT_EQ(test.countCaption(), L"0");
    EXPECT_FALSE(test.enabled(MainControl::Command1_0));
    EXPECT_FALSE(test.enabled(MainControl::Command1_1));
    EXPECT_TRUE(test.enabled(MainControl::Command1_2));
    EXPECT_TRUE(test.enabled(MainControl::Command2));
    EXPECT_TRUE(test.enabled(MainControl::Command3));
    EXPECT_EQ(test.check1(), BST_UNCHECKED);
    wchar_t title[128] = {};
    GetWindowTextW(test.window().hwnd(), title, 128);
    EXPECT_EQ(std::wstring(title), ui::win32::widen(forms::kProgramTitle));
    const LONG style = GetWindowLongW(test.window().hwnd(), GWL_STYLE);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_EQ(style & WS_THICKFRAME, 0);
}

TEST(LayoutWin32Test, BannerPressOpensTheWebsiteOnTheLeftButtonOnly) {
    WindowInFolder test({"a.txt"});
    const HWND banner = test.control(MainControl::Frame1);
    SendMessageW(banner, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(30, 15));
    SendMessageW(banner, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(30, 15));
    EXPECT_EQ(test.recorder().websiteOpened, 0);
    // On the title as anywhere else on the banner.
    const RECT title = test.window().controlRect(MainControl::Lbl_Title0);
    SendMessageW(banner, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(title.left + 5, title.top + 5));
    EXPECT_EQ(test.recorder().websiteOpened, 1);
}

// ---------------------------------------------------------------------------------------------
// The start asks the drives nothing but the shown drive's label: no drive is probed (a dead
// network drive would hold the start for the probe's limit) and no other drive is described (a
// disc would spin up).

// The system's drives, as the fake source's: it counts what it is asked.
std::shared_ptr<testsupport::FakeVolumeSource> systemDrives() {
    auto source = std::make_shared<testsupport::FakeVolumeSource>();
    for (platform::Drive& drive : platform::enumerateDrives()) {
        source->entries.push_back(testsupport::FakeVolumeSource::Entry{std::move(drive), 0, false});
    }
    return source;
}

TEST(StartWin32Test, NoDriveIsProbedAndOnlyTheShownOneDescribed) {
    auto source = systemDrives();
    ui::win32::MainWindowServices services;
    services.volumeSource = source;
    WindowInFolder test({"a.txt"}, services);
    pump();

    EXPECT_EQ(source->probes, 0);
    const std::string shown = test.window().Drive1.mountPoint();
    EXPECT_EQ(source->described, std::vector<std::string>{shown});
    EXPECT_EQ(test.entries(), std::vector<std::string>{"a.txt"});
}

// ---------------------------------------------------------------------------------------------
// An unavailable drive: error 68's message, and the drive list goes back.

enum class Unavailable {
    FailsAtOnce,        // the volumes say so at once
    NoAnswerInTime,     // the probe hangs, as on a network drive whose server is gone
    SubstitutedMissing  // a real drive letter of the system for a folder that does not exist
};

class UnavailableDriveWin32Test : public testing::TestWithParam<Unavailable> {};

TEST_P(UnavailableDriveWin32Test, MessageThenTheDriveListGoesBack) {
    const char letter = absentDriveLetter();
    ASSERT_NE(letter, '\0');
    const std::wstring device = {static_cast<wchar_t>(letter), L':'};
    std::shared_ptr<testsupport::FakeVolumeSource> source;
    ui::win32::MainWindowServices services;
    // Long enough for a drive that answers at once to be seen answering on a busy machine (the
    // restored drive is probed too), short enough to wait out for the one that never answers.
    services.probeTimeout = std::chrono::milliseconds(5000);
    if (GetParam() == Unavailable::SubstitutedMissing) {
        testsupport::TempFolder parent;
        const std::wstring missing = ui::win32::widen(parent.pathOf("gone"));
        ASSERT_TRUE(DefineDosDeviceW(0, device.c_str(), missing.c_str()));
    } else {
        // The system's drives and one more, whose probe fails at once or never answers in time.
        source = systemDrives();
        const bool hangs = GetParam() == Unavailable::NoAnswerInTime;
        source->entries.push_back(testsupport::FakeVolumeSource::Entry{
            platform::Drive{std::string{letter, ':', '\\'}, "", ""},
            hangs ? 0 : platform::kErrorDriveUnavailable, hangs});
        services.volumeSource = source;
    }
    {
        WindowInFolder test({"a.txt"}, services);
        ui::win32::MainWindow& window = test.window();
        const std::string folderBefore = window.folderPath();
        const std::string driveBefore = window.Drive1.mountPoint();

        const HWND drives = test.control(MainControl::Drive1);
        int entry = -1;
        for (int i = 0; i < static_cast<int>(SendMessageW(drives, CB_GETCOUNT, 0, 0)); ++i) {
            wchar_t text[64] = {};
            SendMessageW(drives, CB_GETLBTEXT, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(text));
            if (towupper(text[0]) == static_cast<wchar_t>(letter)) {
                entry = i;
            }
        }
        ASSERT_GE(entry, 0);
        SendMessageW(drives, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
        SendMessageW(window.hwnd(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(drives), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(drives));
        pump();
        if (source) {
            source->release();
        }

        ASSERT_EQ(test.recorder().messages.size(), 1u) << messageTexts(test.recorder());
        const win32test::ShownMessage& message = test.recorder().messages[0];
        EXPECT_EQ(message.text,
                  L"驱动器(" + std::wstring{static_cast<wchar_t>(letter)} + L":)无法访问。");
        EXPECT_EQ(message.title, ui::win32::widen(forms::kProgramTitle));
        EXPECT_EQ(message.style, static_cast<UINT>(MB_ICONSTOP | MB_OK));
        EXPECT_EQ(window.Drive1.mountPoint(), driveBefore);
        EXPECT_EQ(window.folderPath(), folderBefore);
    }
    if (GetParam() == Unavailable::SubstitutedMissing) {
        DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Probes, UnavailableDriveWin32Test,
                         testing::Values(Unavailable::FailsAtOnce, Unavailable::NoAnswerInTime,
                                         Unavailable::SubstitutedMissing),
                         [](const testing::TestParamInfo<Unavailable>& row) {
                             switch (row.param) {
                                 case Unavailable::FailsAtOnce:
                                     return "fails_at_once";
                                 case Unavailable::NoAnswerInTime:
                                     return "no_answer_in_time";
                                 case Unavailable::SubstitutedMissing:
                                     break;
                             }
                             return "substituted_for_a_missing_folder";
                         });

// A folder with more files than the list can hold: the list shows the first ones, and the user is
// told, when the folder is listed and after a run, that the rest are not listed and so not
// converted. (The list's limit is lowered for the test: Wine creates 32,768 files too slowly.)
TEST(LargeFolderWin32Test, TheFilesBeyondTheListAreToldOf) {
    WindowInFolder test({"a.txt"});
    test.folder().makeFolder("Big");
    for (const char* name : {"Big\\F1", "Big\\F2", "Big\\F3", "Big\\F4", "Big\\F5"}) {
        test.folder().writeFile(name);
    }
    test.window().state().FileListLimit = 3;
    test.click(MainControl::Check1);
    ASSERT_EQ(test.window().presenter().openFolder(test.folder().pathOf("Big")), 0);
    pump();

    EXPECT_EQ(test.window().fileCount(), 3);
    EXPECT_EQ(test.entries(), (std::vector<std::string>{"F1", "F2", "F3"}));
    EXPECT_EQ(test.countCaption(), L"3");
    ASSERT_EQ(test.recorder().messages.size(), 1u);
    EXPECT_NE(test.recorder().messages[0].text.find(L"另有 2 个文件未列出"), std::wstring::npos);

    test.click(MainControl::Command1_0);
    std::error_code error;
    EXPECT_EQ(platform::listFolderFiles(test.folder().pathOf("Big"), error),
              (std::vector<std::string>{"f1", "f2", "f3", "F4", "F5"}));
    ASSERT_EQ(test.recorder().messages.size(), 2u);
    EXPECT_NE(test.recorder().messages[1].text.find(L"另有 2 个文件未列出"), std::wstring::npos);
    EXPECT_EQ(test.recorder().messages[1].style, static_cast<UINT>(MB_ICONINFORMATION | MB_OK));
}

// The system's own network dialog (a stub under Wine that fails at once): the drive list is
// re-read and the window goes on.
TEST(NetworkDriveWin32Test, TheSystemDialogFailingIsTakenCalmly) {
    int dialogs = 0;
    ui::win32::MainWindowServices services;
    services.mapNetworkDrive = [&dialogs](HWND owner) {
        ++dialogs;
        platform::showSystemNetworkDriveDialog(reinterpret_cast<std::uintptr_t>(owner));
    };
    WindowInFolder test({"a.txt"}, services);
    const std::string drive = test.window().Drive1.mountPoint();
    test.click(MainControl::Command2);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(IsWindow(test.window().hwnd()));
    EXPECT_EQ(test.window().Drive1.mountPoint(), drive);
    EXPECT_TRUE(test.recorder().messages.empty());
}

}  // namespace
