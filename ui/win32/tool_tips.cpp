/*
 * Creates a topmost tool-tip window and gives each windowless control that has tip text a
 * rectangle tool over its container. Each tool is keyed by its item's index plus one, so the same
 * control maps to the same tool on every call.
 */
#include "ui/win32/tool_tips.h"

#include <commctrl.h>

#include "ui/win32/win_gui.h"

namespace ui::win32 {

HWND createToolTips(HWND owner) {
    const HWND tips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                      WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                      CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                                      GetModuleHandleW(nullptr), nullptr);
    // Puts the tips in the topmost band without moving, sizing or activating them.
    SetWindowPos(tips, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return tips;
}

void setToolTips(HWND tips, HWND container, const Surface& surface) {
    const auto& items = surface.items();
    for (std::size_t index = 0; index < items.size(); ++index) {
        if (items[index].control->look.toolTip.empty()) {
            continue;
        }
        std::wstring text = widen(items[index].control->look.toolTip);
        TOOLINFOW tool{};
        tool.cbSize = sizeof(tool);
        // TTF_SUBCLASS lets the tool-tip control watch the container's mouse messages on its own.
        tool.uFlags = TTF_SUBCLASS;
        tool.hwnd = container;
        // The item order never changes after construction, so a later call finds the same tool
        // under this id.
        tool.uId = index + 1;
        tool.rect = items[index].rect;
        // A tool that exists already only moves.
        TOOLINFOW existing = tool;
        if (SendMessageW(tips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&existing)) != 0) {
            SendMessageW(tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
        } else {
            // The text is given only when the tool is added; a tool that is only moved keeps its
            // first text.
            tool.lpszText = text.data();
            SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
}

}  // namespace ui::win32
