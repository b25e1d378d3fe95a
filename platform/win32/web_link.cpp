#include "platform/web_link.h"

// windows.h first: shellapi.h uses its types.
#include <windows.h>

#include <shellapi.h>

namespace platform {

// The shell's default action for the address: the user's browser. The address is handed over in
// the ANSI code page, as ShellExecuteA takes it; a web address is ASCII, so nothing is lost. The
// call returns once the shell has started the handler; its result is deliberately not examined.
void openWebAddress(const std::string& address) noexcept {
    ShellExecuteA(nullptr, nullptr, address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

}  // namespace platform
