#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// What the network-drive services of Windows share: mpr.dll's calls and the UNC form of an address.
namespace platform::win32 {

// mpr.dll (the network provider router) is loaded on first use, so a system without it still
// starts and lists its local drives.
FARPROC mprFunction(const char* name);

template <typename Function>
Function mprCall(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(mprFunction(name)));
}

// "\\server\share[\...]" or "smb://server/share[/...]" as the UNC name that Windows connects.
std::string uncNameOf(std::string_view address);

bool isPathSeparator(char c);

}  // namespace platform::win32
