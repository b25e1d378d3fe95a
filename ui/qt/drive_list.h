#pragma once

#include <QComboBox>

#include <memory>
#include <string>

#include "platform/volumes.h"

namespace ui::qt {

// Drive1: a drop-down list of the drives (the mounted volumes a person browses). The drive text is
// the mount point, followed by a label in parentheses when the volume has one.
//
// Its entries follow the shared platform::Volumes one to one, so an entry's index is also the
// drive's index there. Only a change the user makes is announced (driveChosen); the program's own
// selections and re-listings are silent and say whether the current drive changed.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(std::shared_ptr<platform::Volumes> volumes, QWidget* parent = nullptr);
    ~DriveList() override;

    // The current drive's text as raw bytes (platform::Volumes::driveText); empty when no drive is
    // listed.
    std::string driveText() const;
    // The current drive's mount point.
    std::string mountPoint() const;
    // The mount point of the drive listed at `index` (the text shows it before the label).
    std::string mountPointAt(int index) const;

    // Selects the drive with the longest mount point that `folderPath` lies on. Tells whether the
    // current drive changed.
    bool selectDriveOf(const std::string& folderPath);

    // Lists the drives the shared volumes hold now (it does not read them again). The current
    // drive stays current when it is still there; otherwise the drive that holds its mount point
    // becomes current. Tells whether the current drive changed.
    bool showDrives();

Q_SIGNALS:
    // The user chose another drive (by the mouse or the keyboard).
    void driveChosen();

private:
    void populate(const std::string& keepMountPoint);
    void onIndexChanged();

    std::shared_ptr<platform::Volumes> volumes_;
    std::string lastMountPoint_;  // the current drive as last announced or selected
    bool selecting_ = false;      // the program is changing the current entry
};

}  // namespace ui::qt
