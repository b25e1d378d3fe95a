#include "platform/web_link.h"

// windows.h first: shellapi.h uses its types.
#include <windows.h>

#include <shellapi.h>

#include <optional>

#include "platform/win32/wide_names.h"

namespace platform {

// The shell's "open" action for the address: the user's browser. The wide call takes the address
// as it is, whatever the system's ANSI code page. The call returns once the shell has started the
// handler; its result is deliberately not examined, and an address that is not text opens nothing.
void openWebAddress(const std::string& address) noexcept {
    try {
        const std::optional<std::wstring> wide = win32::fromWtf8(address);
        if (wide) {
            ShellExecuteW(nullptr, L"open", wide->c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        }
    } catch (...) {
        // Opening the website ignores every failure, an allocation's too.
    }
}

}  // namespace platform
