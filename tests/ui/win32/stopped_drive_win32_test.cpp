// The Windows main window on a drive whose server has stopped answering: a Wine drive letter
// mapped to a FUSE mount whose server stopped_drive_win32.sh stops with SIGSTOP. Navigating into
// the drive gives error 68 within the listing limit while the window keeps painting, and a start
// in a folder of it shows the window at once and then says that the folder does not answer.
//
// A Wine process cannot start while such a drive is mapped (it looks at every drive letter as it
// starts), so the wrapper starts this one while the server answers and stops the server when a
// test asks for it, through files in a control folder; the start and the navigation each need
// the server answering first, so the wrapper runs them as two processes. The wrapper also outwaits
// the kernel's cache of the mount: while the cache still answers, Wine's lookup passes and the
// wineserver's own open of the folder waits for the server, which holds every Wine process until it
// resumes.
#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/file_system_access.h"
#include "platform/volumes.h"
#include "support/temp_folder.h"
#include "ui/win32/dll_search.h"
#include "ui/win32/main_window.h"
#include "ui/win32/win_gui.h"
#include "window_driver.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The margin over a limit for the hand-over between threads on a busy machine.
constexpr auto kMargin = 1500ms;

// The drive and the control folder that the wrapper passes; the stop of its server, asked once.
class StoppedDrive {
public:
    // Nothing when the test runs without its wrapper.
    static std::optional<StoppedDrive> fromEnvironment() {
        const wchar_t* letter = _wgetenv(L"FILECASE_STOPPED_DRIVE");
        const wchar_t* control = _wgetenv(L"FILECASE_STOPPED_CONTROL");
        if (letter == nullptr || control == nullptr || letter[0] == L'\0') {
            return std::nullopt;
        }
        return StoppedDrive(static_cast<char>(letter[0]), control);
    }

    // "Y:\\photos" for "photos"; the root for "".
    std::string path(const std::string& relative) const {
        return std::string{letter_, ':', '\\'} + relative;
    }

    // Asks the wrapper to stop the server and waits until it has, and the kernel's cache of the
    // mount has run out. Once for the process: the server stays stopped until the tests end.
    static bool stop(const StoppedDrive& drive) {
        static const bool stopped = drive.askAndWait(L"stop", L"stopped");
        return stopped;
    }
    static bool stopAsked() { return stopAsked_; }

    // The server resumes, so that the calls left waiting on it end and the process can exit.
    void resume() const { askAndWait(L"resume", L"resumed"); }

private:
    StoppedDrive(char letter, std::wstring control)
        : letter_(letter), control_(std::move(control)) {}

    bool askAndWait(const wchar_t* request, const wchar_t* answer) const {
        stopAsked_ = true;
        const HANDLE file = CreateFileW((control_ + L"\\" + request).c_str(), GENERIC_WRITE, 0,
                                        nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            return false;
        }
        CloseHandle(file);
        const std::wstring answered = control_ + L"\\" + answer;
        const auto deadline = Clock::now() + 20s;
        while (GetFileAttributesW(answered.c_str()) == INVALID_FILE_ATTRIBUTES) {
            if (Clock::now() >= deadline) {
                return false;
            }
            Sleep(50);
        }
        return true;
    }

    char letter_;
    std::wstring control_;
    static inline bool stopAsked_ = false;
};

// Resumes the server once every test has run.
class ResumeAtEnd : public testing::Environment {
public:
    void TearDown() override {
        if (const auto drive = StoppedDrive::fromEnvironment();
            drive && StoppedDrive::stopAsked()) {
            drive->resume();
        }
    }
};
testing::Environment* const resumeAtEnd = testing::AddGlobalTestEnvironment(new ResumeAtEnd);

// A small window of the test's thread that another thread invalidates every 20 ms: its paints
// count the rounds of the message loop that the thread made, which stop if the thread waits.
class PaintCounter {
public:
    PaintCounter() {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &PaintCounter::procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"FilecasePaintCounter";
        RegisterClassW(&windowClass);
        window_ = CreateWindowExW(0, windowClass.lpszClassName, L"", WS_POPUP | WS_VISIBLE, 0, 0,
                                  16, 16, nullptr, nullptr, windowClass.hInstance, nullptr);
        SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        invalidator_ = std::thread([this] {
            while (!done_) {
                InvalidateRect(window_, nullptr, FALSE);
                std::this_thread::sleep_for(20ms);
            }
        });
    }
    ~PaintCounter() {
        done_ = true;
        invalidator_.join();
        DestroyWindow(window_);
    }
    PaintCounter(const PaintCounter&) = delete;
    PaintCounter& operator=(const PaintCounter&) = delete;

    int paints() const { return paints_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            if (auto* self =
                    reinterpret_cast<PaintCounter*>(GetWindowLongPtrW(window, GWLP_USERDATA))) {
                ++self->paints_;
            }
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }

    HWND window_ = nullptr;
    std::atomic<bool> done_ = false;
    std::atomic<int> paints_ = 0;
    std::thread invalidator_;
};

long long millisecondsSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

// ---------------------------------------------------------------------------------------------
// The start in a folder of the stopped drive. It runs first: the process's current folder is set
// while the server still answers (setting it afterwards would wait for the server itself).

TEST(StoppedDriveStartWin32Test, TheWindowShowsAtOnceThenSaysTheFolderDoesNotAnswer) {
    const auto drive = StoppedDrive::fromEnvironment();
    if (!drive) {
        GTEST_SKIP() << "runs under stopped_drive_win32.sh, which maps the stopped drive";
    }
    if (StoppedDrive::stopAsked()) {
        GTEST_SKIP() << "the start folder must be entered before the server stops";
    }
    // As the program starts: no DLL is looked for in the current folder.
    ui::win32::keepCurrentFolderOutOfDllSearch();
    wchar_t previous[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, previous);
    const std::string folder = drive->path("photos");
    ASSERT_TRUE(SetCurrentDirectoryW(ui::win32::widen(folder).c_str()));
    ASSERT_TRUE(StoppedDrive::stop(*drive));

    ui::win32::initialiseCommonControls();
    win32test::Recorder recorder;
    testsupport::TempFolder journals;
    ui::win32::MainWindowServices services;
    services.messageBox = [&recorder](HWND, const std::wstring& text, const std::wstring& title,
                                      UINT style) {
        recorder.messages.push_back(win32test::ShownMessage{text, title, style});
        return IDOK;
    };
    services.journalFolder = journals.path();
    services.quitOnClose = false;
    {
        const Clock::time_point start = Clock::now();
        ui::win32::MainWindow window(services);
        window.create();
        window.show(SW_SHOWNORMAL);
        const long long shownAfter = millisecondsSince(start);
        EXPECT_TRUE(IsWindowVisible(window.hwnd()));
        EXPECT_LE(shownAfter, 2000) << "the window waited for the stopped drive";
        EXPECT_TRUE(recorder.messages.empty()) << "a message before the window was shown";

        window.finishStartUp();
        win32test::pump();

        ASSERT_EQ(recorder.messages.size(), 1u);
        const win32test::ShownMessage& message = recorder.messages[0];
        EXPECT_NE(message.text.find(L"没有应答"), std::wstring::npos)
            << ui::win32::narrow(message.text);
        EXPECT_NE(message.text.find(L"photos"), std::wstring::npos)
            << ui::win32::narrow(message.text);
        EXPECT_EQ(message.style, static_cast<UINT>(MB_ICONSTOP | MB_OK));
        EXPECT_EQ(window.fileCount(), 0);
    }
    win32test::pump();
    SetCurrentDirectoryW(previous);
}

// ---------------------------------------------------------------------------------------------
// Navigating into the stopped drive: error 68 within the listing limit, the window paints all
// the while, and the lists keep their folder.

struct NavigationRow {
    const char* description;
    const char* folder;  // on the stopped drive
};

// One window for every row, opened while the server still answers: under Wine, once a drive
// letter's server has stopped, a call that asks which volume a file is on
// (GetFileInformationByHandle of a folder on C:, as the start's listing makes) looks at every drive
// letter and waits too.
class StoppedDriveNavigationWin32Test : public testing::TestWithParam<NavigationRow> {
protected:
    static void SetUpTestSuite() {
        if (StoppedDrive::fromEnvironment()) {
            test_ =
                std::make_unique<win32test::WindowInFolder>(std::vector<std::string>{"Local.TXT"});
        }
    }
    static void TearDownTestSuite() { test_.reset(); }

    static inline std::unique_ptr<win32test::WindowInFolder> test_;
};

TEST_P(StoppedDriveNavigationWin32Test, Error68InTimeWhileTheWindowPaints) {
    const auto drive = StoppedDrive::fromEnvironment();
    if (!drive) {
        GTEST_SKIP() << "runs under stopped_drive_win32.sh, which maps the stopped drive";
    }
    ASSERT_TRUE(StoppedDrive::stop(*drive));
    win32test::WindowInFolder& test = *test_;
    ui::win32::MainWindow& window = test.window();
    const std::string folderBefore = window.folderPath();
    const std::string driveBefore = window.Drive1.mountPoint();
    PaintCounter counter;

    const Clock::time_point start = Clock::now();
    const int code = window.presenter().openFolder(drive->path(GetParam().folder));
    const long long took = millisecondsSince(start);
    const int paints = counter.paints();

    EXPECT_EQ(code, platform::kErrorDriveUnavailable);
    EXPECT_LE(took, (core::FileSystemAccess::kListingLimit + kMargin).count());
    // Invalidated every 20 ms for the two seconds of the wait: a thread that waited in the
    // kernel would paint not once.
    EXPECT_GE(paints, 10) << "over " << took << " ms";
    win32test::pump();
    EXPECT_EQ(window.folderPath(), folderBefore);
    EXPECT_EQ(window.Drive1.mountPoint(), driveBefore);
    EXPECT_EQ(test.entries(), std::vector<std::string>{"Local.TXT"});
    for (const win32test::ShownMessage& message : test.recorder().messages) {
        ADD_FAILURE() << "a message: " << ui::win32::narrow(message.text);
    }
    test.recorder().messages.clear();
}

INSTANTIATE_TEST_SUITE_P(Folders, StoppedDriveNavigationWin32Test,
                         testing::Values(NavigationRow{"root", ""},
                                         NavigationRow{"listed_folder", "photos"},
                                         NavigationRow{"subfolder", "photos\\2023"}),
                         [](const testing::TestParamInfo<NavigationRow>& row) {
                             return row.param.description;
                         });

}  // namespace
