#include "platform/network_drive.h"

#include <windows.h>

#include <algorithm>
#include <system_error>

#include "platform/text.h"
#include "platform/win32/network_dialog.h"
#include "platform/win32/wide_names.h"

namespace platform {
namespace {

// mpr.dll (the network provider router) is loaded on first use, so a system without it still
// starts and lists its local drives.
FARPROC mprFunction(const char* name) {
    static const HMODULE mpr = LoadLibraryW(L"mpr.dll");
    return mpr == nullptr ? nullptr : GetProcAddress(mpr, name);
}

template <typename Function>
Function mprCall(const char* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(mprFunction(name)));
}

bool isSeparator(char c) {
    return c == '\\' || c == '/';
}

// "\\server\share[\...]" or "smb://server/share[/...]" as the UNC name that Windows connects.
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

}  // namespace

namespace win32 {

std::uint32_t showConnectNetworkDriveDialog(void* ownerWindow) noexcept {
    using DialogFn = DWORD(WINAPI*)(HWND, DWORD);
    const auto dialog = mprCall<DialogFn>("WNetConnectionDialog");
    if (dialog == nullptr) {
        return ERROR_PROC_NOT_FOUND;
    }
    return dialog(static_cast<HWND>(ownerWindow), RESOURCETYPE_DISK);
}

}  // namespace win32

bool showSystemNetworkDriveDialog(std::uintptr_t ownerWindow) noexcept {
    // The dialog's status is not examined: connected, cancelled or failed, the caller re-reads
    // the drives.
    win32::showConnectNetworkDriveDialog(reinterpret_cast<void*>(ownerWindow));
    return true;
}

// A share names a server and a share on it: "\\server\share" or "smb://server/share", more
// folders below it allowed.
bool isSupportedNetworkAddress(std::string_view address) {
    if (!win32::fromWtf8(address)) {
        return false;
    }
    const std::string unc = uncNameOf(address);
    if (unc.size() < 5 || !isSeparator(unc[0]) || !isSeparator(unc[1]) || isSeparator(unc[2])) {
        return false;
    }
    const std::size_t shareStart = unc.find('\\', 2);
    return shareStart != std::string::npos && shareStart + 1 < unc.size() &&
           unc[shareStart + 1] != '\\';
}

// Windows connects shares itself, through the network provider; no program is started.
std::vector<std::string> defaultMounterCommand() {
    return {};
}

// With the system's connection service (an empty command) the share is connected to the first
// free drive letter by WNetUseConnectionW; the system decides how long it waits, and the call
// cannot be cancelled. A mounter command
// is a desktop tool of other systems and is not run here.
MountOutcome mountNetworkShare(const std::vector<std::string>& mounterCommand,
                               const std::string& address, std::string_view user,
                               std::string_view password, std::chrono::milliseconds /*timeout*/,
                               const MountCancel* /*cancel*/) {
    if (networkAddressCarriesPassword(address)) {
        MountOutcome refused;
        refused.errorText = "the address holds a password; give it in the password field";
        return refused;
    }
    MountOutcome outcome;
    if (!mounterCommand.empty()) {
        outcome.errorText = mounterCommand.front() + ": not available on Windows";
        return outcome;
    }
    if (!isSupportedNetworkAddress(address)) {
        outcome.errorText = std::system_category().message(ERROR_BAD_NET_NAME);
        return outcome;
    }
    using UseConnectionFn =
        DWORD(WINAPI*)(HWND, LPNETRESOURCEW, LPCWSTR, LPCWSTR, DWORD, LPWSTR, LPDWORD, LPDWORD);
    const auto useConnection = mprCall<UseConnectionFn>("WNetUseConnectionW");
    if (useConnection == nullptr) {
        outcome.errorText = std::system_category().message(ERROR_PROC_NOT_FOUND);
        return outcome;
    }
    std::wstring remote = *win32::fromWtf8(uncNameOf(address));
    const std::optional<std::wstring> wideUser = win32::fromWtf8(user);
    const std::optional<std::wstring> widePassword = win32::fromWtf8(password);
    NETRESOURCEW resource{};
    resource.dwType = RESOURCETYPE_DISK;
    resource.lpRemoteName = remote.data();
    wchar_t connectedAs[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    DWORD result = 0;
    const DWORD status = useConnection(
        nullptr, &resource, password.empty() || !widePassword ? nullptr : widePassword->c_str(),
        user.empty() || !wideUser ? nullptr : wideUser->c_str(), CONNECT_REDIRECT, connectedAs,
        &size, &result);
    if (status != NO_ERROR) {
        outcome.errorText = std::system_category().message(static_cast<int>(status));
        return outcome;
    }
    outcome.connected = true;
    return outcome;
}

}  // namespace platform
