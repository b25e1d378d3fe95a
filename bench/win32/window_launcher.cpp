// The program's start as app/win32/main.cpp does it: the common controls, the main window,
// create, show (which paints it), then the rest of the start. Then reports the moment or the peak
// working set and ends; see launch_probe.h. Its current folder is the folder the window lists at
// start.
#include <windows.h>

#include "launch_probe.h"
#include "ui/win32/common_controls.h"
#include "ui/win32/main_window.h"

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR commandLine,
                    int showCommand) {
    bench::win32::Stamps stamps;
    stamps.mark("entered");
    const bench::win32::LaunchMode mode = bench::win32::launchMode(commandLine);
    if (mode == bench::win32::LaunchMode::Invalid) {
        return 2;
    }
    ui::win32::initialiseCommonControls();
    stamps.mark("controls");
    ui::win32::MainWindow window;
    stamps.mark("constructed");
    window.create();
    stamps.mark("created");
    window.show(showCommand);
    const long long shown = bench::win32::performanceCounter();
    // The rest of the program's start, after the window is on screen.
    window.finishStartUp();
    bench::win32::reportShown(mode, stamps, shown);
}
