#pragma once

#include <windows.h>

#include <shellapi.h>

namespace ui::win32 {

// The system's small stock icon `id` (a folder, a kind of drive); where the system has no stock
// icons (Wine), the same icon from the shell's own resources, which number them one above the
// stock id. Null when neither has it: the caller then asks the shell for a path's icon, which
// first builds the shell's whole image list (some 20 ms under Wine). A new icon each call: the
// caller keeps it.
HICON stockSmallIcon(SHSTOCKICONID id);

}  // namespace ui::win32
