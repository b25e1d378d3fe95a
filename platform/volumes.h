#pragma once

#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/detached_question.h"

namespace platform {

// Error codes of the drive and folder lists, as the program's handlers test them (the numbers
// are those of the classic lists' run-time errors).
enum ListError : int {
    kErrorNone = 0,
    // The drive cannot be used: its mount point is gone, its server died (ENOTCONN), it gives EIO,
    // EACCES, ESTALE, EHOSTDOWN, ... or the drive text names no drive at all.
    kErrorDriveUnavailable = 68,
    // Any other failure to open a folder.
    kErrorPathAccess = 75,
    // The folder does not exist or is not a folder.
    kErrorPathNotFound = 76,
};

// What kind of drive the system says a drive is; Unknown until the drive is described (and on
// systems that do not tell).
enum class DriveKind { Unknown, Fixed, Removable, Floppy, Network, Disc, RamDisk, NoRoot };

// A volume a person browses: the program's "drive".
struct Drive {
    std::string mountPoint;  // raw bytes; also the beginning of the drive text
    std::string fsType;
    std::string label;  // may be empty; shown after the mount point
    DriveKind kind = DriveKind::Unknown;
};

// The drives that exist now: on Linux the browsable mounts of this process's mount namespace, on
// Windows the drive letters. Only the system's own tables are read, no drive is touched: what
// only a drive can tell (a Windows volume's label) is left to describeDrive().
std::vector<Drive> enumerateDrives();

// Fills in what only the drive itself, or its network provider, can tell: on Windows a volume's
// label and file system, or a mapped drive's connection; on Linux the enumeration has it all and
// this changes nothing. A volume that does not answer (no medium) is left without a label.
void describeDrive(Drive& drive);
// Whether describeDrive() asks the drive itself, and so may wait for it: on Windows it does; on
// Linux it changes nothing.
bool describingAsksTheDrive();

// Whether `path` lies on the volume mounted at `mountPoint`: equal to it or below it at a
// path-component boundary ("/media/usb" does not contain "/media/usb2"; on Windows "C:\\" holds
// every path that begins with "C:", in either letter case).
bool pathIsOnMount(std::string_view path, std::string_view mountPoint);

// The index of the drive whose mount point is the longest one that `path` lies on, if any.
std::optional<std::size_t> driveIndexForPath(const std::vector<Drive>& drives,
                                             std::string_view path);

// The error code for a failure `errnoValue` to open a drive's mount point: 68 for the failures
// that mean the volume is not usable (ENOENT, ENOTCONN, EIO, EACCES, ESTALE, EHOSTDOWN, ENODEV,
// ENXIO, ETIMEDOUT, ...), other codes otherwise; 0 for 0.
int driveErrorCode(int errnoValue);

// The error code for a failure to open a folder that is not a mount point: 76 when it is not
// there or not a folder, 75 otherwise; 0 for 0.
int folderErrorCode(int errnoValue);

// Tries to open a folder; returns 0 or the errno of the failure.
int openFolderErrno(const std::string& folderPath);

// Where the drives come from and whether each can be opened. The system one enumerates the
// drives from the system's table of them without touching any drive, and opens a mount point
// only when asked whether it can be used; tests substitute a fake list of drives.
class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    virtual std::vector<Drive> drives() = 0;
    // What only the drive can tell of itself (see describeDrive); asked once per drive, when the
    // drive is first shown. Nothing, unless a source has more to say. May block for as long as
    // the drive does: Volumes asks it on a thread of its own.
    virtual void describe(Drive& /*drive*/) {}
    // Whether describe() asks the drive itself (and may so wait for it); when not, it is called
    // directly.
    virtual bool describeAsksTheDrive() const { return false; }
    // 0 when the mount point can be opened as a folder, otherwise an error code (68 for an
    // unavailable drive). May block for as long as the drive's file system does (a dead server):
    // Volumes asks it on a thread of its own.
    virtual int probe(const Drive& drive) = 0;
};

std::shared_ptr<VolumeSource> makeSystemVolumeSource();

// The drives of the session, shared by the drive list and the folder list, and each drive's
// current folder: its mount point until a folder on it is visited, then the last one visited.
// The memory is kept by mount point, so it survives re-reading the drives.
class Volumes {
public:
    explicit Volumes(std::shared_ptr<VolumeSource> source = makeSystemVolumeSource());

    // Enumerates the drives again.
    void reread();
    // The drives, each with what the system's tables tell of it; see describe().
    const std::vector<Drive>& drives() const { return drives_; }
    // The drive, with what only the drive itself tells (its label) as well: asked of the drive
    // the first time, so that the start touches only the drive that is shown, not every drive
    // (a disc to spin up, a sleeping disk). Out of range: nothing is asked. It is called while
    // the window draws, so the question goes to a thread of its own and is waited for only
    // kDescribeLimit: a drive that has not answered by then is shown as it is, and its answer is
    // taken at a later call once it has come (the question is not asked again meanwhile).
    void describe(std::size_t driveIndex);
    static constexpr std::chrono::milliseconds kDescribeLimit{250};

    // The drive whose mount point is the longest one `path` lies on.
    std::optional<std::size_t> driveIndexForPath(std::string_view path) const;
    // The drive that `driveText` names: exactly one of the texts driveText() gives, or a bare
    // mount point.
    std::optional<std::size_t> driveIndexForText(std::string_view driveText) const;

    // The text the drive list shows and returns for a drive: its mount point, then its label in
    // parentheses when it has one.
    static std::string driveText(const Drive& drive);

    // Whether the drive can be used now (see VolumeSource::probe), asked on a thread of its own
    // and waited for at most probeLimit(), calling `whileWaiting` meanwhile (the window keeps
    // painting). A drive that gives no answer in that time is unavailable (68); its question is
    // left running, and the next probe of the same mount point waits for that one again instead
    // of asking anew, so a dead drive ties up one thread however often it is chosen.
    int probe(std::size_t driveIndex, const WhileWaiting& whileWaiting = {}) const;

    // How long probe() waits for a drive's answer: 2 seconds unless set.
    static constexpr std::chrono::milliseconds kDefaultProbeLimit{2000};
    std::chrono::milliseconds probeLimit() const { return probeLimit_; }
    void setProbeLimit(std::chrono::milliseconds limit) { probeLimit_ = limit; }

    // The drive's current folder for this session.
    std::string currentFolder(std::size_t driveIndex) const;
    // Records `folderPath` as the current folder of the drive it lies on.
    void rememberFolder(const std::string& folderPath);

private:
    std::shared_ptr<VolumeSource> source_;
    std::vector<Drive> drives_;
    std::vector<bool> described_;  // one per drive: describe() asked the drive already
    std::map<std::string, std::string> currentFolders_;  // mount point -> folder
    std::chrono::milliseconds probeLimit_ = kDefaultProbeLimit;
    // The probes that gave no answer in time, by mount point, until they answer.
    mutable std::map<std::string, DetachedQuestion<int>> unansweredProbes_;
    // The descriptions that gave no answer in time, by mount point, until they answer.
    std::map<std::string, DetachedQuestion<Drive>> unansweredDescriptions_;
};

// The process's current folder (getcwd); "/" when it cannot be read.
std::string processCurrentFolder();

}  // namespace platform
