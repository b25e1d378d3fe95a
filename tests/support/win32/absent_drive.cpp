/*
 * Finds a drive letter that no volume uses, scanning from Z down to A, and returns '\0' when all
 * 26 are taken.
 */
#include "support/absent_drive.h"

#include <windows.h>

namespace testsupport {

char absentDriveLetter() {
    const DWORD present = GetLogicalDrives();
    for (int letter = 25; letter >= 0; --letter) {
        if ((present & (1u << letter)) == 0) {
            return static_cast<char>('A' + letter);
        }
    }
    return '\0';
}

}  // namespace testsupport
