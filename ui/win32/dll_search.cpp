#include "ui/win32/dll_search.h"

#include <windows.h>

namespace ui::win32 {

void keepCurrentFolderOutOfDllSearch() {
    // The program's folder, System32 and the folders added on purpose: the current folder is
    // left out also where a DLL is loaded without a path of its own. An empty SetDllDirectory
    // alone does not cover Wine's loads of its drivers. SetDefaultDllDirectories exists from
    // Windows 8 on (on Windows 7 with KB2533623), so it is looked up rather than linked.
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    const auto setDefaultDllDirectories =
        reinterpret_cast<SetDefaultDllDirectoriesFn>(reinterpret_cast<void (*)()>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories != nullptr) {
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    }
    SetDllDirectoryW(L"");
}

}  // namespace ui::win32
