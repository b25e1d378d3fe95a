// The Windows program: the main window and its message loop.
#include <windows.h>

#include "ui/win32/common_controls.h"
#include "ui/win32/dll_search.h"
#include "ui/win32/main_window.h"
#include "ui/win32/message_loop.h"
#include "ui/win32/start_command.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR commandLine,
                    int showCommand) {
    // The start folder may be on a share that stops answering; no DLL is looked for there.
    ui::win32::keepCurrentFolderOutOfDllSearch();
    ui::win32::initialiseCommonControls();
    if (const auto exitCode = ui::win32::enterStartFolder(commandLine)) {
        return *exitCode;
    }
    ui::win32::MainWindow window;
    window.create();
    window.show(showCommand);
    window.finishStartUp();
    // A close during the start's notices has destroyed the window already: the program ends here
    // rather than count on the quit it posted outliving the loop of the box that was on screen.
    if (window.presenter().endRequested()) {
        return 0;
    }
    return ui::win32::runMessageLoop();
}
