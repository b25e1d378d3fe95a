// Looks at an installed or unpacked copy of the program from inside Windows (or Wine):
//   download_probe window PROGRAM     starts PROGRAM, waits for its main window to be shown,
//                                     closes it
//   download_probe record PROGRAM     reads back the version record, the manifest and the icon
//   download_probe convert COMMAND    runs the command line COMMAND (the folder context entry's,
//                                     with the folder in it), and as a user would: ticks "select
//                                     all files", presses "->小写(&L)", closes the window
//   download_probe start LINK         opens the shortcut LINK as Explorer does, waits for the
//                                     program's window, prints the program's current folder,
//                                     closes the window
//   download_probe message FOLDER COMMAND
//                                     runs the command line COMMAND in FOLDER, prints the text of
//                                     the program's message box, presses its button, then prints
//                                     "window " and the program's current folder when the main
//                                     window follows (and closes it), or "exit " and the exit code
//   download_probe value KEY          prints the default value of the registry key KEY
//                                     (HKLM\... or HKCU\...); exits 1 when there is none
// Exits 0 when everything holds; otherwise prints what did not and exits 1.
#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>
#include <windows.h>
#include <winternl.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>
#include <vector>

#include "filecase_version.h"

namespace {

std::wstring widen(const char* utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length > 0 ? length - 1 : 0), L'\0');
    if (length > 1) {
        MultiByteToWideChar(CP_UTF8, 0, utf8, -1, wide.data(), length);
    }
    return wide;
}

std::string narrow(const std::wstring& wide) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length > 0 ? length - 1 : 0), '\0');
    if (length > 1) {
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, utf8.data(), length, nullptr, nullptr);
    }
    return utf8;
}

int fail(const char* what) {
    std::fprintf(stderr, "download_probe: %s\n", what);
    return 1;
}

struct WindowSearch {
    DWORD processId;  // 0: of any process
    std::wstring caption;
    HWND found;
    bool messageBox = false;  // a message box (dialog class) rather than the main window
};

BOOL CALLBACK matchWindow(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if ((search->processId != 0 && owner != search->processId) || !IsWindowVisible(window)) {
        return TRUE;
    }
    wchar_t className[64] = {};
    GetClassNameW(window, className, 64);
    if ((std::wstring(className) == L"#32770") != search->messageBox) {
        return TRUE;
    }
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    if (search->caption == caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

// Waits up to 30 s, while `process` runs, for the window that `search` describes; nullptr when
// none came.
HWND waitForWindow(HANDLE process, WindowSearch search) {
    for (int attempt = 0; attempt < 300 && search.found == nullptr; ++attempt) {
        if (WaitForSingleObject(process, 100) == WAIT_OBJECT_0) {
            break;
        }
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
    }
    return search.found;
}

struct ChildSearch {
    std::wstring caption;
    HWND found;
};

BOOL CALLBACK matchChild(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<ChildSearch*>(parameter);
    wchar_t caption[256] = {};
    GetWindowTextW(window, caption, 256);
    if (search->caption == caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

HWND childWithCaption(HWND window, const wchar_t* caption) {
    ChildSearch search{caption, nullptr};
    EnumChildWindows(window, matchChild, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// What to do with the main window once it is shown, before it is closed; 0 when all went well.
using WindowAction = int (*)(HWND mainWindow);

// Runs the command line, waits up to 30 s for its visible main window with the program's title,
// does `action` on it, then asks it to close and waits for it to end.
int runWindow(std::wstring commandLine, WindowAction action) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return fail("the program does not start");
    }
    const HWND found =
        waitForWindow(process.hProcess,
                      WindowSearch{process.dwProcessId, widen(filecase::kProductName), nullptr});
    int status = 0;
    if (found == nullptr) {
        status = fail("no visible window with the program's title appeared");
        TerminateProcess(process.hProcess, 1);
    } else {
        if (action != nullptr) {
            status = action(found);
        }
        PostMessageW(found, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
            status = fail("the program did not end after its window was closed");
            TerminateProcess(process.hProcess, 1);
        }
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return status;
}

int checkWindow(const std::wstring& program) {
    return runWindow(L"\"" + program + L"\"", nullptr);
}

// Selects every file of the folder the window opened on and converts them to lower case, by the
// window's own controls, as a user clicking them would. The click returns when the run is over.
int convertToLowerCase(HWND mainWindow) {
    const HWND selectAll = childWithCaption(mainWindow, L"选择全部文件");
    const HWND lower = childWithCaption(mainWindow, L"->小写(&L)");
    if (selectAll == nullptr || lower == nullptr) {
        return fail("the window has no select-all box or lower-case button");
    }
    SendMessageW(selectAll, BM_CLICK, 0, 0);
    if (!IsWindowEnabled(lower)) {
        return fail("selecting all files left the lower-case button disabled (no files listed?)");
    }
    SendMessageW(lower, BM_CLICK, 0, 0);
    return 0;
}

// The first visible window with the program's title, of any process, waiting up to 30 s.
HWND waitForProgramWindow() {
    WindowSearch search{0, widen(filecase::kProductName), nullptr};
    for (int attempt = 0; attempt < 300; ++attempt) {
        EnumWindows(matchWindow, reinterpret_cast<LPARAM>(&search));
        if (search.found != nullptr) {
            return search.found;
        }
        Sleep(100);
    }
    return nullptr;
}

// The start of a process's parameter block (RTL_USER_PROCESS_PARAMETERS) up to its current
// folder, which winternl.h leaves unnamed; the layout is the same on every Windows and in Wine.
struct ProcessParametersStart {
    BYTE fixed[16];
    HANDLE console;
    ULONG consoleFlags;
    HANDLE standardInput;
    HANDLE standardOutput;
    HANDLE standardError;
    UNICODE_STRING currentFolder;
};

// The current folder of another process, read from its process environment block.
std::wstring currentFolderOf(HANDLE process) {
    using QueryProcess = NTSTATUS(WINAPI*)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    const auto query = reinterpret_cast<QueryProcess>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (query == nullptr ||
        query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0) {
        return {};
    }
    PEB block{};
    ProcessParametersStart parameters{};
    if (!ReadProcessMemory(process, basic.PebBaseAddress, &block, sizeof block, nullptr) ||
        !ReadProcessMemory(process, block.ProcessParameters, &parameters, sizeof parameters,
                           nullptr)) {
        return {};
    }
    std::wstring folder(parameters.currentFolder.Length / sizeof(wchar_t), L'\0');
    if (!ReadProcessMemory(process, parameters.currentFolder.Buffer, folder.data(),
                           parameters.currentFolder.Length, nullptr)) {
        return {};
    }
    // The folder keeps its final separator ("C:\users\name\"); as a user writes it, only a
    // drive's root keeps one.
    if (folder.size() > 3 && folder.back() == L'\\') {
        folder.pop_back();
    }
    return folder;
}

// Opens the shortcut as Explorer opens it (its target, arguments and working folder), then
// prints the current folder of the program it started and closes the program's window.
int startShortcut(const std::wstring& link) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {
        return fail("COM does not start");
    }
    SHELLEXECUTEINFOW execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOASYNC;
    execute.lpFile = link.c_str();
    execute.nShow = SW_SHOWNORMAL;
    const bool started = ShellExecuteExW(&execute);
    CoUninitialize();
    if (!started) {
        return fail("the shortcut does not open");
    }
    const HWND window = waitForProgramWindow();
    if (window == nullptr) {
        return fail("the shortcut started no window with the program's title");
    }
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    const HANDLE process =
        OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ | SYNCHRONIZE | PROCESS_TERMINATE,
                    FALSE, processId);
    if (process == nullptr) {
        return fail("the started program cannot be looked at");
    }
    const std::wstring folder = currentFolderOf(process);
    int status = 0;
    if (folder.empty()) {
        status = fail("the current folder of the started program cannot be read");
    } else {
        std::printf("%s\n", narrow(folder).c_str());
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process, 30000) != WAIT_OBJECT_0) {
        status = fail("the program did not end after its window was closed");
        TerminateProcess(process, 1);
    }
    CloseHandle(process);
    return status;
}

// Starts the command line in FOLDER as a user would and answers the program's message box: prints
// the box's text, presses its button, then prints "window FOLDER" with the program's current
// folder when its main window follows (and closes it), or "exit CODE" when the program ends.
int answerMessage(const std::wstring& folder, std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &process)) {
        return fail("the program does not start");
    }
    CloseHandle(process.hThread);
    const HWND box = waitForWindow(
        process.hProcess,
        WindowSearch{process.dwProcessId, widen(filecase::kProductName), nullptr, true});
    if (box == nullptr) {
        TerminateProcess(process.hProcess, 1);
        CloseHandle(process.hProcess);
        return fail("no message box with the program's title appeared");
    }
    // A message box shows its text in the static control 0xFFFF.
    wchar_t text[4096] = {};
    GetDlgItemTextW(box, 0xFFFF, text, 4096);
    std::printf("%s\n", narrow(text).c_str());
    PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(box, IDOK)));
    const HWND main =
        waitForWindow(process.hProcess,
                      WindowSearch{process.dwProcessId, widen(filecase::kProductName), nullptr});
    int status = 0;
    if (main != nullptr) {
        std::printf("window %s\n", narrow(currentFolderOf(process.hProcess)).c_str());
        PostMessageW(main, WM_CLOSE, 0, 0);
        if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
            status = fail("the program did not end after its window was closed");
            TerminateProcess(process.hProcess, 1);
        }
    } else if (WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process.hProcess, &code);
        std::printf("exit %lu\n", code);
    } else {
        status = fail("after its message box the program neither showed its window nor ended");
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hProcess);
    return status;
}

// The default value of a registry key under HKLM or HKCU, on standard output (UTF-8).
int printDefaultValue(const std::wstring& key) {
    HKEY root = nullptr;
    std::wstring below;
    for (const auto& [prefix, handle] : {std::pair{std::wstring(L"HKLM\\"), HKEY_LOCAL_MACHINE},
                                         std::pair{std::wstring(L"HKCU\\"), HKEY_CURRENT_USER}}) {
        if (key.compare(0, prefix.size(), prefix) == 0) {
            root = handle;
            below = key.substr(prefix.size());
        }
    }
    if (root == nullptr) {
        return fail("the key is neither under HKLM nor under HKCU");
    }
    DWORD size = 0;
    if (RegGetValueW(root, below.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
        ERROR_SUCCESS) {
        return 1;
    }
    std::wstring value(size / sizeof(wchar_t), L'\0');
    if (RegGetValueW(root, below.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, value.data(), &size) !=
        ERROR_SUCCESS) {
        return 1;
    }
    value.resize(wcsnlen(value.c_str(), value.size()));
    std::printf("%s\n", narrow(value).c_str());
    return 0;
}

std::wstring versionString(const std::vector<char>& record, const wchar_t* field) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\080404B0\\") + field;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(record.data(), path.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

// The version record carries the program's texts intact, and the program file carries its
// manifest and its icon.
int checkRecord(const std::wstring& program) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), &ignored);
    if (size == 0) {
        return fail("no version record");
    }
    std::vector<char> record(size);
    if (!GetFileVersionInfoW(program.c_str(), 0, size, record.data())) {
        return fail("the version record cannot be read");
    }
    struct Field {
        const wchar_t* name;
        const char* expected;
    };
    const Field fields[] = {
        {L"FileDescription", filecase::kFileDescription},
        {L"ProductName", filecase::kProductName},
        {L"FileVersion", filecase::kFileVersion},
        {L"ProductVersion", filecase::kProductVersion},
        {L"CompanyName", filecase::kCompanyName},
        {L"LegalCopyright", filecase::kLegalCopyright},
        {L"OriginalFilename", filecase::kOriginalFilename},
    };
    int status = 0;
    for (const Field& field : fields) {
        if (versionString(record, field.name) != widen(field.expected)) {
            std::fprintf(stderr, "download_probe: version record field %ls differs\n", field.name);
            status = 1;
        }
    }
    HMODULE module = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (module == nullptr) {
        return fail("the program file cannot be opened as a module");
    }
    const HRSRC manifestResource = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    const bool manifest = manifestResource != nullptr;
    std::string manifestText;
    if (manifest) {
        if (const HGLOBAL loaded = LoadResource(module, manifestResource)) {
            manifestText.assign(static_cast<const char*>(LockResource(loaded)),
                                SizeofResource(module, manifestResource));
        }
    }
    const bool icon = FindResourceW(module, MAKEINTRESOURCEW(1), RT_GROUP_ICON) != nullptr;
    FreeLibrary(module);
    if (!manifest) {
        status = fail("no embedded manifest");
    } else if (manifestText.find("<longPathAware") == std::string::npos ||
               manifestText.find(">true</longPathAware>") == std::string::npos) {
        status = fail("the manifest does not declare long paths (longPathAware)");
    }
    if (!icon) {
        status = fail("no icon");
    }
    return status;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"message" && argc == 4) {
        return answerMessage(argv[2], argv[3]);
    }
    if (argc != 3) {
        return fail(
            "usage: download_probe window|record|convert|start|value ARGUMENT, "
            "or download_probe message FOLDER COMMAND");
    }
    if (command == L"window") {
        return checkWindow(argv[2]);
    }
    if (command == L"record") {
        return checkRecord(argv[2]);
    }
    if (command == L"convert") {
        return runWindow(argv[2], convertToLowerCase);
    }
    if (command == L"start") {
        return startShortcut(argv[2]);
    }
    if (command == L"value") {
        return printDefaultValue(argv[2]);
    }
    return fail("unknown command");
}
