#pragma once

#include <string>

namespace testsupport {

// Moves the calling process into a mount namespace of its own whose mounts propagate nowhere, so
// that a mount the test makes, and a server of it that the test stops, is seen by no other
// process of the machine. Call it from the process's main thread before any mount is made; the
// threads and children made afterwards share the namespace. False, with the reason, where the
// system does not allow it (not root, no CAP_SYS_ADMIN).
bool enterPrivateMountNamespace(std::string& skipReason);

}  // namespace testsupport
