#include "ui/qt/drive_list.h"

#include "platform/folder_listing.h"

namespace {

constexpr int kMountPointRole = Qt::UserRole;

}  // namespace

DriveList::DriveList(std::shared_ptr<platform::Volumes> volumes, QWidget* parent)
    : QComboBox(parent), volumes_(std::move(volumes)) {
    setObjectName(QStringLiteral("Drive1"));
    setEditable(false);
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    connect(this, &QComboBox::currentIndexChanged, this, &DriveList::onIndexChanged);
    // The list starts on the drive of the process's current folder.
    populate({});
    setDriveFromPath(platform::processCurrentFolder());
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
    if (index < 0 || static_cast<std::size_t>(index) >= drives.size()) {
        return {};
    }
    return platform::Volumes::driveText(drives[static_cast<std::size_t>(index)]);
}

QString DriveList::driveDisplayText() const {
    return QString::fromStdString(platform::displayName(driveText()));
}

void DriveList::setDriveFromPath(const std::string& folderPath) {
    if (const auto index = volumes_->driveIndexForPath(folderPath)) {
        setCurrentIndex(static_cast<int>(*index));
    }
}

void DriveList::reread() {
    const std::string previous = mountPoint();
    volumes_->reread();
    populate(previous);
    if (findData(QByteArray::fromStdString(previous), kMountPointRole) < 0) {
        // The drive went away: the drive that holds its mount point takes over.
        setDriveFromPath(previous);
    }
    onIndexChanged();
}

void DriveList::populate(const std::string& keepMountPoint) {
    // The items follow volumes_->drives() one to one, so an index is also a drive index.
    populating_ = true;
    clear();
    // A combo box's entries are text: every drive is described before it is listed.
    for (std::size_t index = 0; index < volumes_->drives().size(); ++index) {
        volumes_->describe(index);
        const platform::Drive& drive = volumes_->drives()[index];
        addItem(QString::fromStdString(platform::displayName(platform::Volumes::driveText(drive))),
                QByteArray::fromStdString(drive.mountPoint));
    }
    const int keep = findData(QByteArray::fromStdString(keepMountPoint), kMountPointRole);
    setCurrentIndex(keep >= 0 ? keep : (count() > 0 ? 0 : -1));
    populating_ = false;
}

void DriveList::onIndexChanged() {
    if (populating_) {
        return;
    }
    const std::string now = mountPoint();
    if (now != lastMountPoint_) {
        lastMountPoint_ = now;
        Q_EMIT driveChanged();
    }
}
