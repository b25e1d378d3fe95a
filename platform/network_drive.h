#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Connecting a network share ("mapping a network drive") through the desktop's standard mounter.
// On Linux that is GVfs: `gio mount <address>`, after which the share appears as a folder under the
// gvfsd-fuse mount and so in the drive list.

// The schemes the mounter is asked to connect.
bool isSupportedNetworkAddress(std::string_view address);

// True for an address that carries a password in it (scheme://user:password@host/...), in any
// form a mounter would take: "/", "?", "#" or "@" inside the password, a percent-encoded ":"
// (also encoded twice), a domain ("smb://DOMAIN;user:pw@host/"), no scheme ("user:pw@host"), an
// IPv6 host. The rule leans to refusing: a ":" before the first "/" that some "@" follows counts
// as a password even where it could be a port ("sftp://host:22/a@b"). Such an address is refused:
// the password would stand in the mounter's argument vector, which every user of the machine can
// read, and in the messages that show the address. The password belongs in its own field, from
// where it reaches the mounter only on its standard input.
bool networkAddressCarriesPassword(std::string_view address);

// The mounter command that the address is appended to: {"gio", "mount"}. Tests pass a fake.
std::vector<std::string> defaultMounterCommand();

struct MountOutcome {
    bool connected = false;
    // What the mounter wrote on its error output (or why it could not be started), when it
    // failed. Shown to the user; never logged or kept.
    std::string errorText;
};

// Runs `mounterCommand` + address as a child process (an argument vector, never a shell) and waits
// for it, up to `timeout`. The child's standard input answers its prompts: "User" gets `user`,
// "Domain" an empty line (the mounter's default), "Password" `password`; any other prompt (a
// question such as an unknown host key) gets the end of input, so the mounter gives up rather than
// accept something the user never saw. The credentials go nowhere else: not into the argument
// vector, the environment or any log.
MountOutcome mountNetworkShare(const std::vector<std::string>& mounterCommand,
                               const std::string& address, std::string_view user,
                               std::string_view password,
                               std::chrono::milliseconds timeout = std::chrono::seconds(60));

// Shows the system's own dialog for connecting a network drive, modal over the native window
// `ownerWindow`, and returns true once the user has closed it, whatever the user did there. Where
// the system has no such dialog (Linux desktops), returns false at once and the caller shows its
// own dialog, which connects through mountNetworkShare.
bool showSystemNetworkDriveDialog(std::uintptr_t ownerWindow) noexcept;

}  // namespace platform
