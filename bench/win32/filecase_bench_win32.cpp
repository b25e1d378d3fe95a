// filecase-bench-win32: the Windows program's real code paths, driven through the real main
// window (ui::win32::MainWindow, every dialog answered by a hook), side by side with their bare
// Win32 baselines in the same run. Runs under Wine; scripts/bench-windows builds it, makes the
// folders and starts it.
//
//   filecase-bench-win32 --root FOLDER [--sizes 1000,32767] [--runs 3] [--run-all-up-to 1000]
//                        [--run-sample 64] [--slow-limit-ms 10000] [--launchers DIR]
//
// FOLDER holds "files-<size>" for every size, each with that many files whose names mix upper
// and lower case (made beforehand: under Wine every create in a large folder reads the whole
// folder). For every size, interleaving program and baseline in each round, it measures:
//   - opening the folder into File1 (File1's path write: its files listed and shown; and Dir1's,
//     the presenter's whole opening of a folder as a user does it) against a bare
//     FindFirstFileExW loop with the same sort;
//   - ticking Check1 (select all; one that takes longer than --slow-limit-ms is measured in the
//     first round only), a recount (File1's mouse-release message) and the run's
//     snapshot loop against a bare loop of as many yields (a PeekMessageW loop that empties the
//     queue);
//   - a whole conversion run, lower then upper (clicks on Command1(0) and Command1(1)) against a
//     bare loop of two MoveFileExW per file and direction over the same files. Up to
//     --run-all-up-to files every entry is selected; in a larger folder every k-th entry, so that
//     --run-sample files are converted (see the README for why);
// and, in child processes (the launchers): the time from CreateProcessW to the window shown and
// painted against a bare window with the same captions, and the peak working set with the folder
// listed against the empty window.
//
// Prints one table (median, min-max, ratio to the baseline, target) and exits non-zero only when
// something could not be measured.

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <system_error>

#include "bench/bench_table.h"
#include "forms/main_form.h"
#include "launch_probe.h"
#include "platform/folder_listing.h"
#include "ui/win32/common_controls.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/private_messages.h"

namespace {

// The clock, the samples and the table of bench_table.h.
using namespace bench;
using forms::MainControl;

// "12.3 ms"-style text without the unit, for the profile's titles.
std::string milliseconds(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

std::string narrow(const std::wstring& text) {
    return ui::win32::narrow(text);
}

// ---------------------------------------------------------------------------------------------
// Folders and the bare-system baselines.

std::wstring joinPath(const std::wstring& folder, const std::wstring& name) {
    return folder + L"\\" + name;
}

wchar_t foldAscii(wchar_t c) {
    return (c >= L'A' && c <= L'Z') ? static_cast<wchar_t>(c + (L'a' - L'A')) : c;
}

// The straightforward listing a Windows file manager would write: FindFirstFileExW with the
// basic information and large fetches, folders and hidden entries left out, sorted ignoring ASCII
// case with ties broken by the code units (the order of the program's list).
std::vector<std::wstring> bareListing(const std::wstring& folder) {
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileExW(joinPath(folder, L"*").c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE) {
        throw CannotMeasure("cannot list " + narrow(folder));
    }
    std::vector<std::wstring> names;
    do {
        if ((data.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN)) == 0) {
            names.emplace_back(data.cFileName);
        }
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        const std::size_t common = std::min(a.size(), b.size());
        for (std::size_t i = 0; i < common; ++i) {
            const wchar_t x = foldAscii(a[i]);
            const wchar_t y = foldAscii(b[i]);
            if (x != y) {
                return x < y;
            }
        }
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    return names;
}

std::wstring asciiCase(const std::wstring& name, bool upper) {
    std::wstring out = name;
    for (wchar_t& c : out) {
        if (upper && c >= L'a' && c <= L'z') {
            c = static_cast<wchar_t>(c - (L'a' - L'A'));
        } else if (!upper && c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c + (L'a' - L'A'));
        }
    }
    return out;
}

// One direction of the run done bare: name -> "~" + target -> target with MoveFileExW without
// MOVEFILE_REPLACE_EXISTING, for the entries `indexes` of `names`. The full paths are formed
// before the clock starts. With `holdFolder` the folder is kept open meanwhile, as the program's
// renamer keeps it (a handle for listing, without delete sharing). Returns the time in ms; a
// failed rename cannot be measured.
double bareRenames(const std::wstring& folder, const std::vector<std::wstring>& names,
                   const std::vector<int>& indexes, bool upper, bool holdFolder = false) {
    std::vector<std::wstring> sources;
    std::vector<std::wstring> temporaries;
    std::vector<std::wstring> targets;
    for (const int index : indexes) {
        const std::wstring& name = names.at(static_cast<std::size_t>(index));
        sources.push_back(joinPath(folder, name));
        temporaries.push_back(joinPath(folder, L"~" + asciiCase(name, upper)));
        targets.push_back(joinPath(folder, asciiCase(name, upper)));
    }
    int failures = 0;
    const Clock::time_point start = Clock::now();
    HANDLE held = INVALID_HANDLE_VALUE;
    if (holdFolder) {
        held = CreateFileW(folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        failures += held == INVALID_HANDLE_VALUE ? 1 : 0;
    }
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (!MoveFileExW(sources[i].c_str(), temporaries[i].c_str(), 0)) {
            ++failures;
        }
        if (!MoveFileExW(temporaries[i].c_str(), targets[i].c_str(), 0)) {
            ++failures;
        }
    }
    if (held != INVALID_HANDLE_VALUE) {
        CloseHandle(held);
    }
    const double elapsed = millisecondsSince(start);
    if (failures != 0) {
        throw CannotMeasure("the bare renames failed in " + narrow(folder));
    }
    return elapsed;
}

// The folder holds `count` files, and the entries `indexes` have names of the expected case.
void expectCase(const std::wstring& folder, std::size_t count, const std::vector<int>& indexes,
                bool upper) {
    const std::vector<std::wstring> names = bareListing(folder);
    std::size_t matching = 0;
    for (const int index : indexes) {
        if (static_cast<std::size_t>(index) < names.size()) {
            const std::wstring& name = names[static_cast<std::size_t>(index)];
            if (name == asciiCase(name, upper)) {
                ++matching;
            }
        }
    }
    if (names.size() != count || matching != indexes.size()) {
        throw CannotMeasure(narrow(folder) + ": expected " + std::to_string(count) + " files, " +
                            std::to_string(indexes.size()) + " of them in " +
                            (upper ? "upper" : "lower") + " case; found " +
                            std::to_string(names.size()) + " and " + std::to_string(matching));
    }
}

// The yield the program's loops are measured against: a PeekMessageW loop that empties the queue,
// `count` times.
double bareYields(long long count) {
    const Clock::time_point start = Clock::now();
    for (long long i = 0; i < count; ++i) {
        MSG message{};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return millisecondsSince(start);
}

// One call that crosses from the program into the list box: LB_GETSEL of every entry, as the
// recount and the snapshot loop ask it. Returns microseconds per call.
double listBoxCallMicroseconds(HWND list, int count) {
    LRESULT selected = 0;
    const Clock::time_point start = Clock::now();
    for (int index = 0; index < count; ++index) {
        selected += SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(index), 0);
    }
    const double elapsed = millisecondsSince(start);
    if (selected < 0) {
        throw CannotMeasure("LB_GETSEL failed");
    }
    return elapsed * 1000.0 / count;
}

// What reading one entry's selection costs the program: File1 asks the list box's own procedure,
// past its subclass.
double file1SelectionReadMicroseconds(const ui::win32::FileList& list, int count) {
    int selected = 0;
    const Clock::time_point start = Clock::now();
    for (int index = 0; index < count; ++index) {
        selected += list.isSelected(index) ? 1 : 0;
    }
    const double elapsed = millisecondsSince(start);
    if (selected < 0) {
        throw CannotMeasure("File1 did not read its selection");
    }
    return elapsed * 1000.0 / count;
}

// A bare list box like File1 (no strings, extended selection, `count` entries, all selected) but
// without File1's subclass: what LB_GETSEL costs when the list box is called directly.
class BareListBox {
public:
    explicit BareListBox(int count) {
        hwnd_ = CreateWindowExW(
            0, L"LISTBOX", L"",
            WS_POPUP | LBS_EXTENDEDSEL | LBS_NODATA | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, 0,
            0, 100, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        if (hwnd_ == nullptr) {
            throw CannotMeasure("cannot create a list box");
        }
        SendMessageW(hwnd_, LB_SETCOUNT, static_cast<WPARAM>(count), 0);
        SendMessageW(hwnd_, LB_SETSEL, TRUE, -1);
    }
    ~BareListBox() { DestroyWindow(hwnd_); }
    BareListBox(const BareListBox&) = delete;
    BareListBox& operator=(const BareListBox&) = delete;
    HWND hwnd() const { return hwnd_; }

private:
    HWND hwnd_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Child processes: the launchers.

struct ChildResult {
    DWORD status = 1;
    std::string output;
    long long started = 0;  // the performance counter just before CreateProcessW
};

ChildResult runChild(const std::wstring& program, const std::wstring& argument,
                     const std::wstring& folder) {
    SECURITY_ATTRIBUTES inherit{};
    inherit.nLength = sizeof inherit;
    inherit.bInheritHandle = TRUE;
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) {
        throw CannotMeasure("CreatePipe failed");
    }
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES | STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    std::wstring commandLine = L"\"" + program + L"\" " + argument;
    PROCESS_INFORMATION process{};
    ChildResult result;
    result.started = bench::win32::performanceCounter();
    const BOOL made = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0,
                                     nullptr, folder.c_str(), &startup, &process);
    CloseHandle(writeEnd);
    if (!made) {
        CloseHandle(readEnd);
        throw CannotMeasure("cannot start " + narrow(program));
    }
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        result.output.append(buffer, got);
    }
    CloseHandle(readEnd);
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    GetExitCodeProcess(process.hProcess, &result.status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

long long parseField(const std::string& output, const std::string& key) {
    const std::size_t at = output.find(key + " ");
    if (at == std::string::npos) {
        return -1;
    }
    return std::strtoll(output.c_str() + at + key.size() + 1, nullptr, 10);
}

// The start of a launcher: ms from just before CreateProcessW to each moment it reported
// ("entered": wWinMain reached; "controls": the common controls loaded; "constructed": the main
// window object made; "created": the window and its controls made; "shown": shown and painted).
struct StartTimes {
    double entered = 0;
    double controls = 0;
    double constructed = 0;
    double created = 0;
    double shown = 0;
};

StartTimes startupTime(const std::wstring& launcher, const std::wstring& folder) {
    const ChildResult result = runChild(launcher, L"startup", folder);
    const long long shown = parseField(result.output, "shown");
    if (result.status != 0 || shown < result.started) {
        throw CannotMeasure(narrow(launcher) + " did not report its window shown");
    }
    const auto since = [&](const char* key) {
        const long long at = parseField(result.output, key);
        return at < result.started ? 0.0
                                   : static_cast<double>(at - result.started) * 1000.0 /
                                         static_cast<double>(bench::win32::performanceFrequency());
    };
    return StartTimes{since("entered"), since("controls"), since("constructed"), since("created"),
                      since("shown")};
}

// MB of peak working set of the launcher started in `folder`.
double peakMemory(const std::wstring& launcher, const std::wstring& folder) {
    const ChildResult result = runChild(launcher, L"memory", folder);
    const long long kib = parseField(result.output, "peak_kib");
    if (result.status != 0 || kib <= 0) {
        throw CannotMeasure(narrow(launcher) + " did not report its peak working set");
    }
    return static_cast<double>(kib) / 1024.0;
}

// ---------------------------------------------------------------------------------------------
// The real main window, with the phases of a conversion run time-stamped through the view
// interface the core drives it by, and its yields counted.

class BenchWindow : public ui::win32::MainWindow {
public:
    using ui::win32::MainWindow::MainWindow;

    struct RunPhases {
        Clock::time_point snapshotStart;  // the meter reset's "0%": the snapshot loop follows
        Clock::time_point snapshotEnd;    // Label1 repainted right after the snapshot loop
        Clock::time_point renameEnd;      // the folder re-read right after the rename loop
        Clock::time_point rereadEnd;      // the re-read done
        Clock::time_point clearEnd;       // Drive1 enabled right after the snapshot was emptied
    };
    mutable RunPhases phases;
    long long yields = 0;
    double yieldMilliseconds = 0;      // inside the program's yield: the messages it dispatched
    double selectionMilliseconds = 0;  // inside setFileSelected: File1's LB_SETSEL

    void setProgressCaption(const std::string& text) override {
        if (phase_ == Phase::Idle && !presenter().runInProgress()) {
            phase_ = Phase::Snapshot;
            ui::win32::MainWindow::setProgressCaption(text);
            phases.snapshotStart = Clock::now();
            return;
        }
        ui::win32::MainWindow::setProgressCaption(text);
    }
    void repaintProgressLabel() override {
        if (phase_ == Phase::Snapshot) {
            phases.snapshotEnd = Clock::now();
            phase_ = Phase::Renaming;
        }
        ui::win32::MainWindow::repaintProgressLabel();
    }
    // The re-read after the rename loop asks for the folder's path first, lists it and then
    // shows its files.
    std::string folderPath() const override {
        if (phase_ == Phase::Renaming) {
            phases.renameEnd = Clock::now();
            phase_ = Phase::Rereading;
        }
        return ui::win32::MainWindow::folderPath();
    }
    void showFiles(std::vector<platform::RawName> names) override {
        ui::win32::MainWindow::showFiles(std::move(names));
        if (phase_ == Phase::Rereading) {
            phases.rereadEnd = Clock::now();
            phase_ = Phase::Clearing;
        }
    }
    void setEnabled(MainControl control, bool enabled) override {
        if (phase_ == Phase::Clearing && control == MainControl::Drive1 && enabled) {
            phases.clearEnd = Clock::now();
            phase_ = Phase::Idle;
        }
        ui::win32::MainWindow::setEnabled(control, enabled);
    }
    void setFileSelected(std::int16_t index, bool selected) override {
        const Clock::time_point start = Clock::now();
        ui::win32::MainWindow::setFileSelected(index, selected);
        selectionMilliseconds += millisecondsSince(start);
    }
    void yield() override {
        ++yields;
        const Clock::time_point start = Clock::now();
        ui::win32::MainWindow::yield();
        yieldMilliseconds += millisecondsSince(start);
    }

    bool completedRun() const { return phase_ == Phase::Idle; }

private:
    enum class Phase { Idle, Snapshot, Renaming, Rereading, Clearing };
    mutable Phase phase_ = Phase::Idle;
};

// Counts and times the messages that windows of ours handle, by window and message, while it is
// alive (a subclass on each window; nested messages are inside their callers' times too). The
// profile of a select-all and of a run, taken in an extra pass after the measured rounds, so
// that its own cost is in no figure of the table.
class MessageCensus {
public:
    explicit MessageCensus(std::vector<std::pair<std::string, HWND>> windows)
        : windows_(std::move(windows)) {
        for (std::size_t i = 0; i < windows_.size(); ++i) {
            SetWindowSubclass(windows_[i].second, &MessageCensus::subclass, kFirstId + i,
                              reinterpret_cast<DWORD_PTR>(this));
        }
    }
    ~MessageCensus() {
        for (std::size_t i = 0; i < windows_.size(); ++i) {
            RemoveWindowSubclass(windows_[i].second, &MessageCensus::subclass, kFirstId + i);
        }
    }
    MessageCensus(const MessageCensus&) = delete;
    MessageCensus& operator=(const MessageCensus&) = delete;

    // The messages that took the most time, longest first.
    void print(const std::string& title) const {
        std::vector<std::pair<Key, Entry>> sorted(entries_.begin(), entries_.end());
        std::sort(sorted.begin(), sorted.end(),
                  [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
        std::printf("\nprofile, %s: messages handled by window (inclusive time)\n", title.c_str());
        for (std::size_t i = 0; i < sorted.size() && i < 10; ++i) {
            const auto& [key, entry] = sorted[i];
            std::printf("  %-10s %-20s %9lld x %10.1f ms %8.2f us each\n",
                        windows_[key.first].first.c_str(), messageName(key.second).c_str(),
                        entry.count, entry.ms,
                        entry.ms * 1000.0 / static_cast<double>(entry.count));
        }
    }

private:
    static constexpr UINT_PTR kFirstId = 0xBE00;
    using Key = std::pair<std::size_t, UINT>;
    struct Entry {
        long long count = 0;
        double ms = 0;
    };

    static std::string messageName(UINT message) {
        static const std::map<UINT, const char*> names{
            {WM_PAINT, "WM_PAINT"},
            {WM_DRAWITEM, "WM_DRAWITEM"},
            {WM_ERASEBKGND, "WM_ERASEBKGND"},
            {WM_NCPAINT, "WM_NCPAINT"},
            {WM_TIMER, "WM_TIMER"},
            {WM_COMMAND, "WM_COMMAND"},
            {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"},
            {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
            {WM_CTLCOLORBTN, "WM_CTLCOLORBTN"},
            {LB_SETSEL, "LB_SETSEL"},
            {LB_GETSEL, "LB_GETSEL"},
            {LB_SETCOUNT, "LB_SETCOUNT"},
            {WM_SETREDRAW, "WM_SETREDRAW"},
            {WM_ENABLE, "WM_ENABLE"},
            {WM_SETFOCUS, "WM_SETFOCUS"},
            {WM_KILLFOCUS, "WM_KILLFOCUS"},
            {WM_GETDLGCODE, "WM_GETDLGCODE"},
            {BM_SETCHECK, "BM_SETCHECK"},
            {BM_GETCHECK, "BM_GETCHECK"},
            {BM_CLICK, "BM_CLICK"},
            {WM_STYLECHANGED, "WM_STYLECHANGED"},
            {WM_STYLECHANGING, "WM_STYLECHANGING"},
            {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
            {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
            {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
            {WM_VSCROLL, "WM_VSCROLL"},
            {WM_APP + 1, "FileList released"},
            {WM_APP + 3, "FolderList changed"},
        };
        const auto found = names.find(message);
        if (found != names.end()) {
            return found->second;
        }
        char text[16];
        std::snprintf(text, sizeof text, "0x%04X", message);
        return text;
    }

    static LRESULT CALLBACK subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data) {
        auto* self = reinterpret_cast<MessageCensus*>(data);
        const Clock::time_point start = Clock::now();
        const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
        Entry& entry = self->entries_[Key{id - kFirstId, message}];
        ++entry.count;
        entry.ms += millisecondsSince(start);
        return result;
    }

    std::vector<std::pair<std::string, HWND>> windows_;
    std::map<Key, Entry> entries_;
};

int selectedEntries(BenchWindow& window) {
    return static_cast<int>(SendMessageW(window.File1.hwnd(), LB_GETSELCOUNT, 0, 0));
}

// A click on a button as the user makes it: BM_CLICK, which sends the press and the release,
// and the button's BN_CLICKED reaches the window before SendMessageW returns.
void click(HWND button) {
    SendMessageW(button, BM_CLICK, 0, 0);
}

// The message File1 posts to the window when a mouse button is released over it: the recount.
double recount(BenchWindow& window) {
    const Clock::time_point start = Clock::now();
    SendMessageW(window.hwnd(), ui::win32::kFileListMouseReleased, 0,
                 reinterpret_cast<LPARAM>(window.File1.hwnd()));
    return millisecondsSince(start);
}

// Check1 unticked with nothing selected and SkipUncheck down, whatever came before.
void untick(BenchWindow& window) {
    window.state().SkipUncheck = false;
    if (window.check1Value() == core::kTicked) {
        click(window.control(MainControl::Check1));  // its handler unselects every entry
    }
    if (selectedEntries(window) != 0) {
        // Entries that stayed selected with Check1 unticked (the list keeps its selection over a
        // re-read of the same length): unselected at once, and counted as a click would.
        SendMessageW(window.File1.hwnd(), LB_SETSEL, FALSE, -1);
        recount(window);
        window.state().SkipUncheck = false;
    }
    if (window.check1Value() == core::kTicked || selectedEntries(window) != 0) {
        throw CannotMeasure("Check1 did not untick: its value is " +
                            std::to_string(window.check1Value()) + ", " +
                            std::to_string(selectedEntries(window)) + " entries selected");
    }
}

double selectAll(BenchWindow& window, long long& yields) {
    untick(window);
    const long long before = window.yields;
    const Clock::time_point start = Clock::now();
    click(window.control(MainControl::Check1));
    const double elapsed = millisecondsSince(start);
    yields = window.yields - before;
    if (window.check1Value() != core::kTicked || selectedEntries(window) != window.fileCount()) {
        throw CannotMeasure("ticking Check1 did not select every entry");
    }
    return elapsed;
}

// Selects exactly the entries `indexes`: every entry in the state a tick of Check1 leaves (the box
// ticked, then one LB_SETSEL for all and the recount, so that its slow handler does not run again
// for the setting up), some of them by Ctrl+click and the recount. A selection that is already
// the one wanted is left as it is.
void selectEntries(BenchWindow& window, const std::vector<int>& indexes) {
    const bool all = static_cast<int>(indexes.size()) == window.fileCount();
    const bool alreadySelected = selectedEntries(window) == static_cast<int>(indexes.size()) &&
                                 (all ? window.check1Value() == core::kTicked
                                      : std::all_of(indexes.begin(), indexes.end(), [&](int index) {
                                            return window.File1.isSelected(index);
                                        }));
    if (alreadySelected) {
        return;
    }
    untick(window);
    if (all) {
        window.setCheck1Value(core::kTicked);
        SendMessageW(window.File1.hwnd(), LB_SETSEL, TRUE, -1);
    } else {
        for (const int index : indexes) {
            SendMessageW(window.File1.hwnd(), LB_SETSEL, TRUE, index);
        }
    }
    recount(window);
    if (selectedEntries(window) != static_cast<int>(indexes.size())) {
        throw CannotMeasure("the entries to convert could not be selected");
    }
}

struct RunTimes {
    double total = 0;
    double snapshot = 0;
    double renameLoop = 0;
    double reread = 0;
    double afterReread = 0;  // the check against the re-read list, emptying the snapshot
    double inYields = 0;     // inside the program's yields, over the whole run
};

RunTimes conversionRun(BenchWindow& window, int index, const std::vector<int>& indexes,
                       int& messages) {
    selectEntries(window, indexes);
    const int before = messages;
    const double inYields = window.yieldMilliseconds;
    const Clock::time_point start = Clock::now();
    click(window.control(index == 0 ? MainControl::Command1_0 : MainControl::Command1_1));
    const double total = millisecondsSince(start);
    if (messages != before) {
        throw CannotMeasure("the run reported files it could not rename");
    }
    if (!window.completedRun()) {
        throw CannotMeasure("the run did not go through its phases");
    }
    const BenchWindow::RunPhases& p = window.phases;
    return RunTimes{total,
                    millisecondsBetween(p.snapshotStart, p.snapshotEnd),
                    millisecondsBetween(p.snapshotEnd, p.renameEnd),
                    millisecondsBetween(p.renameEnd, p.rereadEnd),
                    millisecondsBetween(p.rereadEnd, p.clearEnd),
                    window.yieldMilliseconds - inYields};
}

// ---------------------------------------------------------------------------------------------

struct Options {
    std::wstring root;
    std::vector<int> sizes{1000, 32767};
    int runs = 3;
    int runAllUpTo = 1000;
    int runSample = 64;
    double slowLimitMilliseconds = 10000;
    std::wstring launchers;
};

Options parseOptions(int argc, wchar_t* argv[]) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == L"--root" && hasValue) {
            options.root = argv[++i];
        } else if (arg == L"--sizes" && hasValue) {
            options.sizes.clear();
            std::wstring list = argv[++i];
            std::size_t from = 0;
            while (from <= list.size()) {
                const std::size_t comma = std::min(list.find(L',', from), list.size());
                const std::wstring size = list.substr(from, comma - from);
                options.sizes.push_back(std::clamp(std::stoi(size), 1, 32767));
                from = comma + 1;
            }
        } else if (arg == L"--runs" && hasValue) {
            options.runs = std::max(1, std::stoi(argv[++i]));
        } else if (arg == L"--run-all-up-to" && hasValue) {
            options.runAllUpTo = std::max(1, std::stoi(argv[++i]));
        } else if (arg == L"--run-sample" && hasValue) {
            options.runSample = std::max(1, std::stoi(argv[++i]));
        } else if (arg == L"--slow-limit-ms" && hasValue) {
            options.slowLimitMilliseconds = std::stod(argv[++i]);
        } else if (arg == L"--launchers" && hasValue) {
            options.launchers = argv[++i];
        } else {
            throw std::invalid_argument("unknown argument " + narrow(arg));
        }
    }
    if (options.root.empty()) {
        throw std::invalid_argument("give --root FOLDER");
    }
    if (options.launchers.empty()) {
        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        options.launchers = self;
        options.launchers.erase(options.launchers.find_last_of(L"\\/"));
    }
    return options;
}

std::string processorName() {
    wchar_t name[128] = {};
    DWORD size = sizeof name;
    if (RegGetValueW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                     L"ProcessorNameString", RRF_RT_REG_SZ, nullptr, name,
                     &size) != ERROR_SUCCESS) {
        return "?";
    }
    return narrow(name);
}

void printMachine(const Options& options) {
    using WineVersion = const char*(CDECL*)();
    const auto wineVersion = reinterpret_cast<WineVersion>(reinterpret_cast<void (*)()>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")));
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    GlobalMemoryStatusEx(&memory);
    std::printf("machine: %s, %lu CPUs, %.1f GB; Wine %s\n", processorName().c_str(),
                system.dwNumberOfProcessors,
                static_cast<double>(memory.ullTotalPhys) / (1024.0 * 1024.0 * 1024.0),
                wineVersion != nullptr ? wineVersion() : "(not Wine)");
    std::printf("rounds: %d per size, program and baseline interleaved in each round\n",
                options.runs);
}

// The entries a run converts: all of them in a small folder; in a larger one every k-th entry,
// `sample` in all, spread over the whole list.
std::vector<int> runEntries(int size, const Options& options) {
    std::vector<int> indexes;
    if (size <= options.runAllUpTo) {
        for (int i = 0; i < size; ++i) {
            indexes.push_back(i);
        }
        return indexes;
    }
    const int stride = std::max(1, size / options.runSample);
    for (int i = 0; i < size && static_cast<int>(indexes.size()) < options.runSample; i += stride) {
        indexes.push_back(i);
    }
    return indexes;
}

void measureFolder(Table& table, BenchWindow& window, int& messages, const Options& options,
                   int size) {
    const std::string files = std::to_string(size);
    const std::wstring folder = joinPath(options.root, L"files-" + std::to_wstring(size));
    const std::wstring empty = joinPath(options.root, L"empty");
    const std::string folderText = narrow(folder);
    const std::string emptyText = narrow(empty);
    const auto count = static_cast<std::size_t>(size);
    if (bareListing(folder).size() != count) {
        throw CannotMeasure(folderText + " does not hold " + files +
                            " files (scripts/bench-windows makes it)");
    }
    const std::vector<int> converted = runEntries(size, options);
    const bool everyEntry = converted.size() == count;
    std::printf("%d files in %s, %zu of them converted ...\n", size, folderText.c_str(),
                converted.size());
    std::fflush(stdout);

    Row& bareList = table.add("", files, "bare FindFirstFileExW loop + sort", "ms");
    Row& openFile1 = table.add("", files, "open folder: File1 path write", "ms",
                               "bare FindFirstFileExW loop + sort", Target::Ratio, 1.5);
    Row& openDir1 = table.add("", files, "open folder: Dir1 path write (+subfolders)", "ms",
                              "bare FindFirstFileExW loop + sort", Target::Ratio, 1.5);
    Row& openClear = table.add("", files, "  of which unselecting every entry (LB_SETSEL)", "ms");
    Row& bareYield2 = table.add("", files, "bare 2N PeekMessageW loops", "ms");
    Row& tick = table.add("", files, "select all: tick Check1 (2N yields)", "ms",
                          "bare 2N PeekMessageW loops", Target::Ratio, 2);
    Row& tickSelect = table.add("", files, "  of which selecting each entry (LB_SETSEL)", "ms");
    Row& tickInYields =
        table.add("", files, "  of which in the yields (messages dispatched)", "ms");
    Row& bareYield1 = table.add("", files, "bare N PeekMessageW loops", "ms");
    Row& recountRow = table.add("", files, "recount: File1 mouse release (N yields)", "ms",
                                "bare N PeekMessageW loops", Target::Ratio, 2);
    Row& snapshot = table.add("", files, "run's snapshot loop (N yields)", "ms",
                              "bare N PeekMessageW loops", Target::Ratio, 2);
    Row& peekCost = table.add("", files, "  one PeekMessageW loop, empty queue", "us");
    Row& listCallCost = table.add("", files, "  one LB_GETSEL SendMessageW to File1", "us");
    Row& selectionReadCost =
        table.add("", files, "  one selection read of File1 (past its subclass)", "us");
    Row& bareListCallCost =
        table.add("", files, "  one LB_GETSEL SendMessageW, list box not subclassed", "us");
    const std::string selectedText =
        everyEntry ? "" : " (" + std::to_string(converted.size()) + " selected)";
    const std::string bareRenameWhat = "bare MoveFileExW x2 per file, lower+upper" + selectedText;
    Row& bareRename = table.add("", files, bareRenameWhat, "ms");
    Row& run = table.add("", files, "conversion run, lower+upper" + selectedText, "ms",
                         bareRenameWhat, Target::Ratio, 1.15);
    Row& renameLoop = table.add("", files, "  of which rename loops", "ms", bareRenameWhat);
    Row& runInYields = table.add("", files, "  of which in the yields (messages dispatched)", "ms");
    Row& rereads = table.add("", files, "  of which the re-reads of File1", "ms");
    Row& afterRereads = table.add("", files, "  of which check and emptying the snapshot", "ms");
    Row& runRest = table.add("", files, "  of which the rest (snapshot, recount...)", "ms");
    Row& perFile = table.add("", files, "  bare MoveFileExW x2, one file", "ms");
    Row& bareHeld = table.add("", files, "  bare, the folder held open as the program's renamer",
                              "ms", bareRenameWhat);
    Row& keptSelected = table.add("", files, "entries still selected after the run's re-read", "");

    std::vector<int> allEntries(count);
    for (std::size_t i = 0; i < count; ++i) {
        allEntries[i] = static_cast<int>(i);
    }
    bool measureTick = true;
    for (int round = 0; round < options.runs; ++round) {
        // Open: baseline, File1's listing, then Dir1's opening (from the empty folder), as a user
        // does it.
        untick(window);
        Clock::time_point start = Clock::now();
        const std::vector<std::wstring> names = bareListing(folder);
        bareList.series.samples.push_back(millisecondsSince(start));
        if (names.size() != count) {
            throw CannotMeasure("the folder does not hold its files");
        }
        start = Clock::now();
        std::error_code listingError;
        window.showFiles(platform::listFolderFiles(folderText, listingError));
        openFile1.series.samples.push_back(millisecondsSince(start));
        if (const int failed = window.presenter().openFolder(emptyText); failed != 0) {
            throw CannotMeasure("the folder list cannot open " + emptyText + ": error " +
                                std::to_string(failed));
        }
        double selecting = window.selectionMilliseconds;
        start = Clock::now();
        const int code = window.presenter().openFolder(folderText);
        openDir1.series.samples.push_back(millisecondsSince(start));
        openClear.series.samples.push_back(window.selectionMilliseconds - selecting);
        if (code != 0 || window.fileCount() != size) {
            throw CannotMeasure("the folder list did not list " + folderText +
                                " into File1: error " + std::to_string(code));
        }

        // Yield loops: the bare loops around the program's, in the same round.
        const double bare2 = bareYields(2LL * size);
        bareYield2.series.samples.push_back(bare2);
        if (measureTick) {
            long long yields = 0;
            untick(window);
            const double inYields = window.yieldMilliseconds;
            selecting = window.selectionMilliseconds;
            const double elapsed = selectAll(window, yields);
            tick.series.samples.push_back(elapsed);
            tickInYields.series.samples.push_back(window.yieldMilliseconds - inYields);
            tickSelect.series.samples.push_back(window.selectionMilliseconds - selecting);
            if (yields != 2LL * size) {
                throw CannotMeasure("select all yielded " + std::to_string(yields) + " times");
            }
            // A select-all that takes this long is measured once: the rounds would take minutes.
            measureTick = elapsed <= options.slowLimitMilliseconds;
        } else {
            selectEntries(window, allEntries);
        }
        bareYield1.series.samples.push_back(bareYields(size));
        recountRow.series.samples.push_back(recount(window));
        if (window.check1Value() != core::kTicked) {
            throw CannotMeasure("the recount did not see every entry selected");
        }
        peekCost.series.samples.push_back(bare2 * 1000.0 / (2.0 * size));
        listCallCost.series.samples.push_back(listBoxCallMicroseconds(window.File1.hwnd(), size));
        selectionReadCost.series.samples.push_back(
            file1SelectionReadMicroseconds(window.File1, size));
        {
            const BareListBox plainList(size);
            bareListCallCost.series.samples.push_back(
                listBoxCallMicroseconds(plainList.hwnd(), size));
        }

        // The run, lower then upper, then the bare renames on the same entries.
        const RunTimes lower = conversionRun(window, 0, converted, messages);
        expectCase(folder, count, converted, false);
        keptSelected.series.samples.push_back(selectedEntries(window));
        const RunTimes toUpper = conversionRun(window, 1, converted, messages);
        expectCase(folder, count, converted, true);
        run.series.samples.push_back(lower.total + toUpper.total);
        runInYields.series.samples.push_back(lower.inYields + toUpper.inYields);
        snapshot.series.samples.push_back(lower.snapshot);
        snapshot.series.samples.push_back(toUpper.snapshot);
        renameLoop.series.samples.push_back(lower.renameLoop + toUpper.renameLoop);
        rereads.series.samples.push_back(lower.reread + toUpper.reread);
        afterRereads.series.samples.push_back(lower.afterReread + toUpper.afterReread);
        runRest.series.samples.push_back(lower.total + toUpper.total -
                                         (lower.renameLoop + toUpper.renameLoop + lower.reread +
                                          toUpper.reread + lower.afterReread +
                                          toUpper.afterReread));

        const double bareLower = bareRenames(folder, bareListing(folder), converted, false);
        const double bareUpper = bareRenames(folder, bareListing(folder), converted, true);
        bareRename.series.samples.push_back(bareLower + bareUpper);
        perFile.series.samples.push_back((bareLower + bareUpper) /
                                         (2.0 * static_cast<double>(converted.size())));
        expectCase(folder, count, converted, true);
        const double heldLower = bareRenames(folder, bareListing(folder), converted, false, true);
        const double heldUpper = bareRenames(folder, bareListing(folder), converted, true, true);
        bareHeld.series.samples.push_back(heldLower + heldUpper);
        expectCase(folder, count, converted, true);
    }

    // The profile: one more select-all and one more run each way, with the census on for the
    // select-all and the run to lower case.
    const std::vector<std::pair<std::string, HWND>> windows{{"frmnew", window.hwnd()},
                                                            {"File1", window.File1.hwnd()},
                                                            {"Dir1", window.Dir1.hwnd()},
                                                            {"Picture1", window.meter().hwnd()}};
    {
        untick(window);
        if (const int failed = window.presenter().openFolder(emptyText); failed != 0) {
            throw CannotMeasure("the folder list cannot open " + emptyText + ": error " +
                                std::to_string(failed));
        }
        MessageCensus census(windows);
        const Clock::time_point start = Clock::now();
        window.presenter().openFolder(folderText);
        const double elapsed = millisecondsSince(start);
        census.print(files + " files, open folder: Dir1 path write (" + milliseconds(elapsed) +
                     " ms)");
    }
    if (measureTick) {
        untick(window);
        MessageCensus census(windows);
        long long yields = 0;
        const double elapsed = selectAll(window, yields);
        census.print(files + " files, select all (" + milliseconds(elapsed) + " ms)");
    }
    {
        MessageCensus census(windows);
        const RunTimes lower = conversionRun(window, 0, converted, messages);
        census.print(files + " files, the run to lower case (" + milliseconds(lower.total) +
                     " ms)");
    }
    conversionRun(window, 1, converted, messages);
    expectCase(folder, count, converted, true);
    untick(window);
    if (const int failed = window.presenter().openFolder(emptyText); failed != 0) {
        throw CannotMeasure("the folder list cannot open " + emptyText + ": error " +
                            std::to_string(failed));
    }
}

void measureChildren(Table& table, const Options& options) {
    const std::wstring program = joinPath(options.launchers, L"filecase-bench-win32-window.exe");
    const std::wstring bare = joinPath(options.launchers, L"filecase-bench-win32-bare.exe");
    const std::wstring empty = joinPath(options.root, L"empty");
    const int largest = *std::max_element(options.sizes.begin(), options.sizes.end());
    const std::string files = std::to_string(largest);
    const std::wstring folder = joinPath(options.root, L"files-" + std::to_wstring(largest));
    std::printf("start-up and memory in child processes ...\n");
    std::fflush(stdout);

    Row& bareStart = table.add("", "0", "start to shown: bare window, same captions", "ms");
    Row& bareEntered = table.add("", "0", "  of which to wWinMain (Wine starts the process)", "ms");
    Row& start = table.add("", "0", "start to shown: the program's window", "ms",
                           "start to shown: bare window, same captions", Target::Ratio, 1.2);
    Row& entered = table.add("", "0", "  of which to wWinMain (Wine starts the process)", "ms");
    Row& controls = table.add("", "0", "  of which the common controls", "ms");
    Row& constructed = table.add("", "0", "  of which MainWindow() (the drives' source)", "ms");
    Row& created = table.add("", "0", "  of which create() (controls, lists, drives)", "ms");
    Row& shown = table.add("", "0", "  of which show() (shown and painted)", "ms");
    Row& bareAfterMain = table.add("", "0", "wWinMain to shown: bare window", "ms");
    Row& afterMain = table.add("", "0", "wWinMain to shown: the program's window", "ms",
                               "wWinMain to shown: bare window");
    Row& bareStartListed = table.add("", files, "start to shown: bare window, same captions", "ms");
    Row& startListed = table.add("", files, "start to shown: the program's window", "ms",
                                 "start to shown: bare window, same captions");
    Row& emptyMemory = table.add("", files, "peak working set: the program, empty folder", "MB");
    Row& listedMemory =
        table.add("", files, "peak working set: the program, folder listed", "MB",
                  "peak working set: the program, empty folder", Target::ExtraMegabytes, 15);
    Row& bareMemory = table.add("", "0", "peak working set: bare window, same captions", "MB");
    // One warm-up of each, so that every measured start finds the files in the page cache.
    startupTime(bare, empty);
    startupTime(program, empty);
    // A start takes some tens of milliseconds and moves by several with the machine's other
    // work: more rounds of the two starts than of the rest.
    const int startRounds = std::max(options.runs * 5, 15);
    for (int round = 0; round < startRounds; ++round) {
        const StartTimes bareTimes = startupTime(bare, empty);
        bareStart.series.samples.push_back(bareTimes.shown);
        bareEntered.series.samples.push_back(bareTimes.entered);
        bareAfterMain.series.samples.push_back(bareTimes.shown - bareTimes.entered);
        const StartTimes times = startupTime(program, empty);
        start.series.samples.push_back(times.shown);
        entered.series.samples.push_back(times.entered);
        controls.series.samples.push_back(times.controls - times.entered);
        constructed.series.samples.push_back(times.constructed - times.controls);
        created.series.samples.push_back(times.created - times.constructed);
        shown.series.samples.push_back(times.shown - times.created);
        afterMain.series.samples.push_back(times.shown - times.entered);
    }
    const int rounds = std::max(options.runs * 2, 5);
    for (int round = 0; round < rounds; ++round) {
        bareStartListed.series.samples.push_back(startupTime(bare, empty).shown);
        startListed.series.samples.push_back(startupTime(program, folder).shown);
        emptyMemory.series.samples.push_back(peakMemory(program, empty));
        listedMemory.series.samples.push_back(peakMemory(program, folder));
        bareMemory.series.samples.push_back(peakMemory(bare, empty));
    }
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "filecase-bench-win32: %s\n", error.what());
        return 2;
    }
    printMachine(options);
    const std::wstring empty = joinPath(options.root, L"empty");
    CreateDirectoryW(empty.c_str(), nullptr);
    // The window lists the current folder at start: the empty one.
    SetCurrentDirectoryW(empty.c_str());
    ui::win32::initialiseCommonControls();

    int messages = 0;
    ui::win32::MainWindowServices services;
    services.messageBox = [&messages](HWND, const std::wstring&, const std::wstring&, UINT) {
        ++messages;
        return IDOK;
    };
    services.openWebsite = [] {};
    services.mapNetworkDrive = [](HWND) {};
    services.showAbout = [](HWND) {};
    services.endProcess = [] {};
    services.quitOnClose = false;
    // The drive probe returns as soon as the drive answers; a busy machine must not make the
    // bench's own drive count as unavailable.
    services.probeTimeout = std::chrono::seconds(30);

    Table table(false);
    int status = 0;
    try {
        BenchWindow window(services);
        window.create();
        window.show(SW_SHOWNORMAL);
        ui::win32::dispatchPending();
        for (const int size : options.sizes) {
            measureFolder(table, window, messages, options, size);
        }
        measureChildren(table, options);
    } catch (const CannotMeasure& error) {
        std::fprintf(stderr, "filecase-bench-win32: cannot measure: %s\n", error.what());
        status = 1;
    }
    const int missed = table.print();
    table.printMarkdown();
    std::printf("\n%d target%s missed\n", missed, missed == 1 ? "" : "s");
    std::fflush(stdout);
    return status;
}
