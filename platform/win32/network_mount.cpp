#include "platform/network_mount.h"

#include <windows.h>

#include <system_error>

#include "platform/network_address.h"
#include "platform/win32/network_share.h"
#include "platform/win32/wide_names.h"

namespace platform {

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
    const auto useConnection = win32::mprCall<UseConnectionFn>("WNetUseConnectionW");
    if (useConnection == nullptr) {
        outcome.errorText = std::system_category().message(ERROR_PROC_NOT_FOUND);
        return outcome;
    }
    std::wstring remote = *win32::fromWtf8(win32::uncNameOf(address));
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
