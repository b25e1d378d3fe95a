#pragma once

#include <string>

#include "support/temp_folder.h"

namespace testsupport {

// Writes a stand-in for `gio mount` into `folder` and returns its path. It behaves as gio does on
// an input that is not a terminal: it prints the server's message and then one prompt per answer
// it needs, reading each answer as a line. It knows sftp://anna@server/ (password
// "p@ss word;$(x)"), smb://server/share (user anna, empty domain, password "secret"),
// sftp://unknown-host/ (asks about the host key) and ftp://slow/ (never ends); any other address
// it refuses with "fake mount: unexpected address ADDRESS".
std::string writeFakeMounter(const TempFolder& folder);

}  // namespace testsupport
