#pragma once

// Windows: a drive letter the system does not have (the last free one, from Z: down), for a test
// that makes a drive of its own under it; '\0' when all 26 are taken.
namespace testsupport {

char absentDriveLetter();

}  // namespace testsupport
