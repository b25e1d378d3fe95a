#pragma once

#include <QComboBox>

#include <memory>
#include <string>

#include "platform/volumes.h"

// Drive1: a drop-down list of the drives (the mounted volumes a person browses). The drive text is
// the mount point, followed by a label in parentheses when the volume has one.
//
// It shares the platform::Volumes object with the folder list, which remembers each drive's current
// folder. At construction it shows the drive of the process's current folder.
class DriveList : public QComboBox {
    Q_OBJECT

public:
    explicit DriveList(std::shared_ptr<platform::Volumes> volumes, QWidget* parent = nullptr);
    ~DriveList() override;

    // The current drive's text as raw bytes (what the folder list's setDrive takes); empty when no
    // drive is listed.
    std::string driveText() const;
    // The same text for display (bytes that are not UTF-8 shown as \xHH).
    QString driveDisplayText() const;
    // The current drive's mount point.
    std::string mountPoint() const;
    // The mount point of the drive listed at `index` (the text shows it before the label).
    std::string mountPointAt(int index) const;

    // Selects the drive with the longest mount point that `folderPath` begins with (at a path
    // component boundary). Raises driveChanged when that changes the current drive.
    void setDriveFromPath(const std::string& folderPath);

    // Enumerates the drives again. The current drive stays current when it is still there;
    // otherwise the drive that holds its mount point becomes current (and driveChanged is raised).
    void reread();

Q_SIGNALS:
    // The current drive changed, by the user or by a write.
    void driveChanged();

private:
    void populate(const std::string& keepMountPoint);
    void onIndexChanged();

    std::shared_ptr<platform::Volumes> volumes_;
    std::string lastMountPoint_;
    bool populating_ = false;
};
