// Asks the Windows program to end while a notice of its start is on screen, from outside, as
// another program or the system does:
//   end_during_notice_probe close PROGRAM     posts WM_CLOSE to the main window
//   end_during_notice_probe session PROGRAM   sends WM_QUERYENDSESSION, then WM_ENDSESSION (TRUE)
// The notice is the repair's report of a damaged journal of an interrupted run, left in a
// journal folder of the probe's own (LOCALAPPDATA). The program must end within 10 s with exit
// code 0. Exits 0 when that holds; otherwise prints what did not and exits 1.
#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int fail(const char* what) {
    std::fprintf(stderr, "end_during_notice_probe: %s\n", what);
    return 1;
}

// The first visible window of `processId` whose class is `className`.
struct WindowSearch {
    DWORD processId;
    std::wstring className;
    HWND found = nullptr;
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if (owner == search->processId && IsWindowVisible(window) && search->className == className) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND waitForWindow(HANDLE process, DWORD processId, const wchar_t* className) {
    WindowSearch search{processId, className};
    for (int attempt = 0; attempt < 300 && search.found == nullptr; ++attempt) {
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0) {
            break;
        }
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

// Sent with a limit: a program stuck in a loop must fail the check, not hang it.
void sendWithLimit(HWND window, UINT message, WPARAM wParam) {
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(window, message, wParam, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                        &answer);
}

int endDuringNotice(bool session, const std::wstring& program, const std::filesystem::path& work) {
    const std::filesystem::path journals = work / L"state" / L"orvanta-filecase";
    const std::filesystem::path files = work / L"files";
    std::filesystem::create_directories(journals);
    std::filesystem::create_directories(files);
    std::ofstream(journals / L"run-1.journal") << "not a journal";
    SetEnvironmentVariableW(L"LOCALAPPDATA", (work / L"state").c_str());

    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        files.c_str(), &startup, &process)) {
        return fail("the program does not start");
    }
    CloseHandle(process.hThread);
    int status = 0;
    const HWND box = waitForWindow(process.hProcess, process.dwProcessId, L"#32770");
    const HWND main = waitForWindow(process.hProcess, process.dwProcessId, L"OrvantaMainWindow");
    if (box == nullptr || main == nullptr) {
        status = fail("the start's notice over the main window never came");
    } else if (!std::filesystem::exists(journals / L"run-1.journal.damaged")) {
        status = fail("the notice on screen is not the repair's");
    } else {
        if (session) {
            sendWithLimit(main, WM_QUERYENDSESSION, 0);
            sendWithLimit(main, WM_ENDSESSION, TRUE);
        } else {
            PostMessageW(main, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
            status = fail(session ? "the program still runs 10 s after the session ended"
                                  : "the program still runs 10 s after its window was closed");
        } else {
            DWORD code = 1;
            GetExitCodeProcess(process.hProcess, &code);
            if (code != 0) {
                status = fail("the program ended with an exit code other than 0");
            }
        }
    }
    TerminateProcess(process.hProcess, 1);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hProcess);
    return status;
}

}  // namespace

int wmain(int argc, wchar_t* argv[]) {
    const std::wstring how = argc == 3 ? argv[1] : L"";
    if (how != L"close" && how != L"session") {
        return fail("usage: end_during_notice_probe close|session PROGRAM");
    }
    std::filesystem::path work = std::filesystem::temp_directory_path() /
                                 (L"filecase-notice-" + std::to_wstring(GetCurrentProcessId()));
    const int status = endDuringNotice(how == L"session", argv[2], work);
    std::error_code ignored;
    std::filesystem::remove_all(work, ignored);
    if (status == 0) {
        std::printf("passed\n");
    }
    return status;
}
