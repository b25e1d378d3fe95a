#pragma once

#include <string>

// Facts of the file system the tests run on, for the cases of a portable test that state one of
// them. Such a case asks first and, where the fact does not hold, skips itself with the reason;
// each of those facts has its own test of the other system's behaviour beside that system's
// backend.
namespace testsupport {

enum class FileSystemFact {
    SlashSeparatedPaths,    // a path is written "/folder/name"
    NamesDifferOnlyInCase,  // "A.txt" and "a.txt" can be two files of one folder
    NamesHoldAnyBytes,      // a name need not be valid UTF-8
    CaseSensitiveLookup,    // looking "moved.txt" up does not find "Moved.txt"
    OpenFolderMoves,        // a folder that a program holds open can be moved meanwhile
};

// Empty when `fact` holds here; otherwise why it does not.
std::string missingFact(FileSystemFact fact);

}  // namespace testsupport
