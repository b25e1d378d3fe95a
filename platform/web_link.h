#pragma once

#include <string>

namespace platform {

// Hands a web address to the desktop's default handler for web addresses (the user's browser).
// Returns at once, without waiting for the handler. Every failure (no handler installed, the
// handler cannot be started, it fails later) is ignored silently: nothing is reported, retried or
// changed.
void openWebAddress(const std::string& address) noexcept;

}  // namespace platform
