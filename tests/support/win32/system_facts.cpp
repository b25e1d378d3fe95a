/*
 * Explains, for each file system fact the portable tests can ask about, why that fact does not
 * hold on Windows, so every enum value here has a reason.
 */
#include "support/system_facts.h"

namespace testsupport {

std::string missingFact(FileSystemFact fact) {
    switch (fact) {
        case FileSystemFact::SlashSeparatedPaths:
            return "Windows paths are written with \"\\\" and begin with a drive";
        case FileSystemFact::NamesDifferOnlyInCase:
            return "a Windows folder cannot hold two names that differ only in letter case";
        case FileSystemFact::NamesHoldAnyBytes:
            return "Windows names are UTF-16, so no name holds bytes that are not UTF-8";
        case FileSystemFact::CaseSensitiveLookup:
            return "Windows finds a name whatever its letter case";
        case FileSystemFact::OpenFolderMoves:
            return "Windows refuses to move a folder that the run holds open";
    }
    // Reached only for a value outside the enum, which then counts as holding.
    return {};
}

}  // namespace testsupport
