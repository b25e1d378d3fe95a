/*
 * Finds mpr.dll's calls, loading the library only once on the first request, and turns a share
 * address into the backslash UNC form that Windows connects.
 */
#include "platform/win32/network_share.h"

#include "platform/text.h"

namespace platform::win32 {

FARPROC mprFunction(const char* name) {
    static const HMODULE mpr = LoadLibraryW(L"mpr.dll");
    return mpr == nullptr ? nullptr : GetProcAddress(mpr, name);
}

bool isPathSeparator(char c) {
    return c == '\\' || c == '/';
}

std::string uncNameOf(std::string_view address) {
    constexpr std::string_view kSmb = "smb://";
    const bool smb = address.size() > kSmb.size() &&
                     equalIgnoringAsciiCase(address.substr(0, kSmb.size()), kSmb);
    std::string unc =
        smb ? "\\\\" + std::string(address.substr(kSmb.size())) : std::string(address);
    for (char& c : unc) {
        c = c == '/' ? '\\' : c;
    }
    while (unc.size() > 2 && unc.back() == '\\') {
        unc.pop_back();
    }
    return unc;
}

}  // namespace platform::win32
