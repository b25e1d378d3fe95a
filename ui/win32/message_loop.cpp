/*
 * Runs the thread's message loop. A key message for a window whose root belongs to a registered
 * class goes first to that root as kPreTranslate, then to the dialog manager, and only then is
 * translated and dispatched. dispatchPending drains the queue inside a run; dispatchPaintOnly
 * handles paints alone.
 */
#include "ui/win32/message_loop.h"

#include <set>

namespace ui::win32 {
namespace {

std::set<std::wstring>& topLevelClasses() {
    static std::set<std::wstring> classes;
    return classes;
}

bool isOurTopLevel(HWND root) {
    wchar_t name[64] = {};
    // A class name longer than 63 characters is cut short and so never matches.
    return root != nullptr && GetClassNameW(root, name, 64) > 0 && topLevelClasses().contains(name);
}

}  // namespace

void registerTopLevelClass(const wchar_t* className) {
    topLevelClasses().insert(className);
}

void dispatch(MSG& message) {
    if (message.hwnd != nullptr && message.message >= WM_KEYFIRST &&
        message.message <= WM_KEYLAST) {
        const HWND root = GetAncestor(message.hwnd, GA_ROOT);
        if (isOurTopLevel(root)) {
            // A nonzero reply means the root used the key itself, so the dialog manager never sees
            // it.
            if (SendMessageW(root, kPreTranslate, 0, reinterpret_cast<LPARAM>(&message)) != 0) {
                return;
            }
            if (IsDialogMessageW(root, &message)) {
                return;
            }
        }
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

bool dispatchPending() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Posted again so that the outer GetMessageW loop still ends; false tells the caller.
            PostQuitMessage(static_cast<int>(message.wParam));
            return false;
        }
        dispatch(message);
    }
    return true;
}

void dispatchPaintOnly() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE | PM_QS_PAINT)) {
        DispatchMessageW(&message);
    }
}

int runMessageLoop() {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        dispatch(message);
    }
    return static_cast<int>(message.wParam);
}

}  // namespace ui::win32
