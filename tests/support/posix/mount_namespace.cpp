#include "support/mount_namespace.h"

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>

namespace testsupport {

bool enterPrivateMountNamespace(std::string& skipReason) {
    if (::unshare(CLONE_NEWNS) != 0) {
        skipReason =
            std::string("no mount namespace of the test's own: unshare: ") + std::strerror(errno);
        return false;
    }
    // A new namespace inherits the propagation of the old one; make every mount private so that
    // nothing mounted here shows up elsewhere.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        skipReason = std::string("cannot make the mounts private: ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace testsupport
