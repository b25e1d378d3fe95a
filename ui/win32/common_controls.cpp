/*
 * Registers the standard and Windows 95 common control classes with the system.
 */
#include "ui/win32/common_controls.h"

#include <windows.h>

#include <commctrl.h>

namespace ui::win32 {

void initialiseCommonControls() {
    // A function-local static is initialised once per process, even across threads.
    static const bool done = [] {
        INITCOMMONCONTROLSEX controls{};
        controls.dwSize = sizeof(controls);
        controls.dwICC = ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES;
        return InitCommonControlsEx(&controls) != FALSE;
    }();
    (void)done;
}

}  // namespace ui::win32
