#include "ui/qt/folder_list.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>
#include <QStyle>

#include <system_error>
#include <vector>

#include "platform/folder_listing.h"
#include "platform/paths.h"

namespace {

constexpr int kPathRole = Qt::UserRole;

QString shownName(const std::string& rawName) {
    return QString::fromStdString(platform::displayName(rawName));
}

// Asks whether a drive can be used. The answer may take up to the volumes' probe limit (a drive
// whose server does not answer); meanwhile the window keeps painting under a busy cursor, and the
// user's input waits until the answer is in.
int probeDrive(const platform::Volumes& volumes, std::size_t driveIndex) {
    bool waited = false;
    const int code = volumes.probe(driveIndex, [&waited] {
        if (!waited) {
            waited = true;
            QGuiApplication::setOverrideCursor(Qt::BusyCursor);
        }
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (waited) {
        QGuiApplication::restoreOverrideCursor();
    }
    return code;
}

// A folder icon as the style gives it: the icon theme's where one is set and has it, else Qt's
// own 16-pixel image. The style reads that image by its file name, which asks every image
// plug-in whether it reads PNG and so loads them all, a few milliseconds of the start; here it
// is read as PNG alone. Should the image not be there, the style's icon stands.
QIcon folderIcon(const QStyle& style, bool open) {
    if (QGuiApplication::desktopSettingsAware() && !QIcon::themeName().isEmpty()) {
        const QIcon themed =
            QIcon::fromTheme(open ? QStringLiteral("folder-open") : QStringLiteral("folder"));
        if (!themed.isNull()) {
            return themed;
        }
    }
    QImageReader reader(
        open ? QStringLiteral(":/qt-project.org/styles/commonstyle/images/diropen-16.png")
             : QStringLiteral(":/qt-project.org/styles/commonstyle/images/dirclosed-16.png"),
        QByteArrayLiteral("png"));
    reader.setAutoDetectImageFormat(false);
    const QImage image = reader.read();
    if (image.isNull()) {
        return style.standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon);
    }
    return QIcon(QPixmap::fromImage(image));
}

}  // namespace

FolderList::FolderList(std::shared_ptr<platform::Volumes> volumes, QWidget* parent)
    : QTreeWidget(parent), volumes_(std::move(volumes)) {
    setObjectName(QStringLiteral("Dir1"));
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setIndentation(12);
    connect(this, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { activate(item); });
    // The list starts on the process's current folder.
    const std::string start = platform::normalizePath(platform::processCurrentFolder());
    volumes_->rememberFolder(start);
    showFolder(start);
}

FolderList::~FolderList() = default;

std::string FolderList::pathOfItem(const QTreeWidgetItem* item) {
    if (item == nullptr) {
        return {};
    }
    return item->data(0, kPathRole).toByteArray().toStdString();
}

QTreeWidgetItem* FolderList::itemForPath(const std::string& folderPath) const {
    QTreeWidgetItem* item = topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
    while (item != nullptr) {
        if (pathOfItem(item) == folderPath) {
            return item;
        }
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && next == nullptr; ++i) {
            const std::string childPath = pathOfItem(item->child(i));
            if (platform::pathIsOnMount(folderPath, childPath)) {
                next = item->child(i);
            }
        }
        item = next;
    }
    return nullptr;
}

void FolderList::showFolder(const std::string& folderPath) {
    path_ = folderPath;
    clear();
    if (openIcon_.isNull()) {
        openIcon_ = folderIcon(*style(), true);
        closedIcon_ = folderIcon(*style(), false);
    }

    // The folders of the path from the root down, each open, each one level deeper.
    std::string walked = platform::rootOf(folderPath);
    auto* root = new QTreeWidgetItem(this, QStringList(shownName(walked)));
    root->setIcon(0, openIcon_);
    root->setData(0, kPathRole, QByteArray::fromStdString(walked));
    QTreeWidgetItem* parentItem = root;
    for (const std::string& name : platform::namesBelowRoot(folderPath)) {
        walked = platform::joinPath(walked, name);
        auto* item = new QTreeWidgetItem(parentItem, QStringList(shownName(name)));
        item->setIcon(0, openIcon_);
        item->setData(0, kPathRole, QByteArray::fromStdString(walked));
        parentItem = item;
    }
    QTreeWidgetItem* currentItem = parentItem;

    // Then the current folder's subfolders, closed (hidden ones are not listed).
    std::error_code error;
    for (const std::string& name : platform::listSubfolders(folderPath, error)) {
        auto* item = new QTreeWidgetItem(currentItem, QStringList(shownName(name)));
        item->setIcon(0, closedIcon_);
        item->setData(0, kPathRole,
                      QByteArray::fromStdString(platform::joinPath(folderPath, name)));
    }
    expandAll();
    setCurrentItem(currentItem);
    scrollToItem(currentItem);
}

int FolderList::setPath(const std::string& folderPath) {
    if (!platform::isAbsolutePath(folderPath)) {
        return platform::kErrorPathNotFound;
    }
    const std::string target = platform::normalizePath(folderPath);
    if (const auto drive = volumes_->driveIndexForPath(target)) {
        if (const int code = probeDrive(*volumes_, *drive); code != 0) {
            return code;
        }
    }
    if (const int code = platform::folderErrorCode(platform::openFolderErrno(target)); code != 0) {
        return code;
    }
    volumes_->rememberFolder(target);
    const bool changed = target != path_;
    showFolder(target);
    if (changed) {
        Q_EMIT pathChanged();
    }
    return 0;
}

int FolderList::setDrive(const std::string& driveText) {
    const auto drive = volumes_->driveIndexForText(driveText);
    if (!drive) {
        return platform::kErrorDriveUnavailable;
    }
    if (const int code = probeDrive(*volumes_, *drive); code != 0) {
        return code;
    }
    // The remembered folder may have gone meanwhile: take the nearest folder above it that opens.
    const std::string mountPoint = volumes_->drives()[*drive].mountPoint;
    std::string folder = platform::normalizePath(volumes_->currentFolder(*drive));
    while (folder != mountPoint && folder != platform::rootOf(folder) &&
           platform::openFolderErrno(folder) != 0) {
        folder = platform::parentFolder(folder);
    }
    return setPath(folder);
}

void FolderList::reread() {
    showFolder(path_);
}

void FolderList::activate(QTreeWidgetItem* item) {
    if (item != nullptr) {
        setPath(pathOfItem(item));
    }
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        activate(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}
