#include "support/system_facts.h"

namespace testsupport {

// POSIX file systems keep names as byte strings and compare them byte by byte; the tests' own
// folders are on such a file system (the FAT cases mount their own).
std::string missingFact(FileSystemFact /*fact*/) {
    return {};
}

}  // namespace testsupport
