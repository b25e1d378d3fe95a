// Windows has no FUSE: the FAT mount of the POSIX tests is never available here, and the tests
// that need it skip with this reason. Windows' own file systems ignore letter case anyway, so the
// case-only renames are exercised on every Windows test folder.
#include "support/fat_mount.h"

namespace testsupport {

std::unique_ptr<FatMount> FatMount::create(std::string& skipReason, unsigned /*sizeMegabytes*/) {
    skipReason = "FAT through FUSE is a Linux fixture; Windows folders ignore letter case already";
    return nullptr;
}

FatMount::~FatMount() = default;

void FatMount::killServer() {}

}  // namespace testsupport
