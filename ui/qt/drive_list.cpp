/*
 * Fills a combo box from the shared volumes and stores each drive's mount point as item data.
 * lastMountPoint_ records the drive last selected or announced. The program's own changes run with
 * selecting_ set, so onIndexChanged stays silent, and they report a change by comparing with
 * lastMountPoint_. A change the user makes reaches onIndexChanged, which emits driveChosen only
 * when the mount point differs.
 */
#include "ui/qt/drive_list.h"

#include "platform/display_name.h"
#include "platform/folder_listing.h"

namespace ui::qt {
namespace {

// Each entry's mount point is stored as bytes and read back unchanged by mountPoint() and
// mountPointAt().
constexpr int kMountPointRole = Qt::UserRole;

}  // namespace

DriveList::DriveList(std::shared_ptr<platform::Volumes> volumes, QWidget* parent)
    : QComboBox(parent), volumes_(std::move(volumes)) {
    setObjectName(QStringLiteral("Drive1"));
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::onIndexChanged);
    populate({});
    // This is recorded after the first listing, so the drive selected there counts as known and is
    // never announced.
    lastMountPoint_ = mountPoint();
}

DriveList::~DriveList() = default;

std::string DriveList::mountPoint() const {
    return currentData(kMountPointRole).toByteArray().toStdString();
}

std::string DriveList::mountPointAt(int index) const {
    return itemData(index, kMountPointRole).toByteArray().toStdString();
}

std::string DriveList::driveText() const {
    const int index = currentIndex();
    const auto& drives = volumes_->drives();
    // An index of -1 (nothing listed), or one beyond the shared drives, gives empty text.
    if (index < 0 || static_cast<std::size_t>(index) >= drives.size()) {
        return {};
    }
    return platform::Volumes::driveText(drives[static_cast<std::size_t>(index)]);
}

bool DriveList::selectDriveOf(const std::string& folderPath) {
    const std::string before = lastMountPoint_;
    // When no drive holds the path the current entry stays, and only a difference from
    // lastMountPoint_ counts as a change.
    if (const auto index = volumes_->driveIndexForPath(folderPath)) {
        selecting_ = true;
        setCurrentIndex(static_cast<int>(*index));
        selecting_ = false;
    }
    lastMountPoint_ = mountPoint();
    return lastMountPoint_ != before;
}

bool DriveList::showDrives() {
    const std::string before = lastMountPoint_;
    populate(before);
    // For example, if "/media/usb" is no longer listed, the drive holding that path, such as "/",
    // becomes current.
    if (findData(QByteArray::fromStdString(before), kMountPointRole) < 0) {
        // The drive went away: the drive that holds its mount point takes over.
        selectDriveOf(before);
    }
    lastMountPoint_ = mountPoint();
    return lastMountPoint_ != before;
}

void DriveList::populate(const std::string& keepMountPoint) {
    selecting_ = true;
    clear();
    // A combo box's entries are text: every drive is described before it is listed.
    for (std::size_t index = 0; index < volumes_->drives().size(); ++index) {
        volumes_->describe(index);
        const platform::Drive& drive = volumes_->drives()[index];
        addItem(QString::fromStdString(platform::displayName(platform::Volumes::driveText(drive))),
                QByteArray::fromStdString(drive.mountPoint));
    }
    const int keep = findData(QByteArray::fromStdString(keepMountPoint), kMountPointRole);
    // The constructor passes an empty mount point, which matches no entry, so the first drive is
    // chosen; with no drives the index is -1.
    setCurrentIndex(keep >= 0 ? keep : (count() > 0 ? 0 : -1));
    selecting_ = false;
}

void DriveList::onIndexChanged() {
    if (selecting_) {
        return;
    }
    const std::string now = mountPoint();
    if (now != lastMountPoint_) {
        lastMountPoint_ = now;
        Q_EMIT driveChosen();
    }
}

}  // namespace ui::qt
