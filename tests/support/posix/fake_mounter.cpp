#include "support/fake_mounter.h"

#include <sys/stat.h>

namespace testsupport {
namespace {

// A stand-in for `gio mount` that behaves as gio does on an input that is not a terminal: it
// prints the server's message and then one prompt per answer it needs, reading each answer as a
// line. It checks that it got exactly one argument, the address, and the expected answers; it
// never writes the answers anywhere.
constexpr char kFakeMounter[] =
    "#!/bin/sh\n"
    "[ \"$#\" -eq 1 ] || { echo \"fake mount: $# arguments\" >&2; exit 3; }\n"
    "case \"$1\" in\n"
    "  sftp://anna@server/)\n"
    "    printf 'Enter password for anna\\nPassword: '\n"
    "    IFS= read -r password || { echo \"fake mount: no password\" >&2; exit 2; }\n"
    "    [ \"$password\" = 'p@ss word;$(x)' ] || { echo \"fake mount: permission denied\" >&2; "
    "exit 2; }\n"
    "    ;;\n"
    "  smb://server/share)\n"
    "    printf 'Password required for share\\nUser [root]: '\n"
    "    IFS= read -r user || exit 2\n"
    "    printf 'Domain [WORKGROUP]: '\n"
    "    IFS= read -r domain || exit 2\n"
    "    printf 'Password: '\n"
    "    IFS= read -r password || exit 2\n"
    "    [ \"$user\" = anna ] && [ -z \"$domain\" ] && [ \"$password\" = secret ] ||\n"
    "      { echo \"fake mount: wrong user, domain or password\" >&2; exit 2; }\n"
    "    ;;\n"
    "  sftp://unknown-host/)\n"
    "    printf 'Cannot verify the identity of the host\\n[1] Log In Anyway\\n[2] Cancel\\nChoice: "
    "'\n"
    "    IFS= read -r choice && { echo \"fake mount: answered $choice\" >&2; exit 4; }\n"
    "    echo \"fake mount: cancelled\" >&2\n"
    "    exit 2\n"
    "    ;;\n"
    "  ftp://slow/)\n"
    "    exec sleep 30\n"
    "    ;;\n"
    "  *)\n"
    "    echo \"fake mount: unexpected address $1\" >&2\n"
    "    exit 3\n"
    "    ;;\n"
    "esac\n"
    "exit 0\n";

}  // namespace

std::string writeFakeMounter(const TempFolder& folder) {
    folder.writeFile("mounter", kFakeMounter);
    const std::string path = folder.pathOf("mounter");
    ::chmod(path.c_str(), 0700);
    return path;
}

}  // namespace testsupport
