#include "ui/qt/folder_list.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeyEvent>
#include <QPixmap>
#include <QStyle>

#include <algorithm>

#include "platform/display_name.h"
#include "platform/folder_listing.h"

namespace ui::qt {
namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kRowRole = Qt::UserRole + 1;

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

FolderList::FolderList(QWidget* parent) : QTreeWidget(parent) {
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
            [this](QTreeWidgetItem* item, int) { open(item); });
}

FolderList::~FolderList() = default;

std::string FolderList::pathOfItem(const QTreeWidgetItem* item) {
    if (item == nullptr) {
        return {};
    }
    return item->data(0, kPathRole).toByteArray().toStdString();
}

QTreeWidgetItem* FolderList::itemForPath(const std::string& folderPath) const {
    for (QTreeWidgetItem* item : items_) {
        if (pathOfItem(item) == folderPath) {
            return item;
        }
    }
    return nullptr;
}

void FolderList::showRows(const std::vector<core::FolderRow>& rows, std::size_t currentRow) {
    clear();
    items_.clear();
    path_.clear();
    if (openIcon_.isNull()) {
        openIcon_ = folderIcon(*style(), true);
        closedIcon_ = folderIcon(*style(), false);
    }
    // The open folder last seen at each depth: a row hangs under the one a step shallower.
    std::vector<QTreeWidgetItem*> parents;
    items_.reserve(rows.size());
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const core::FolderRow& row = rows[index];
        const auto depth = static_cast<std::size_t>(std::max(row.depth, 0));
        parents.resize(std::min(parents.size(), depth));
        const QStringList text(QString::fromStdString(platform::displayName(row.name)));
        auto* item = parents.empty() ? new QTreeWidgetItem(this, text)
                                     : new QTreeWidgetItem(parents.back(), text);
        item->setIcon(0, row.open ? openIcon_ : closedIcon_);
        item->setData(0, kPathRole, QByteArray::fromStdString(row.path));
        item->setData(0, kRowRole, QVariant::fromValue<qulonglong>(index));
        items_.push_back(item);
        if (parents.size() == depth) {
            parents.push_back(item);
        }
    }
    expandAll();
    if (currentRow < items_.size()) {
        path_ = rows[currentRow].path;
        setCurrentItem(items_[currentRow]);
        scrollToItem(items_[currentRow]);
    }
}

void FolderList::open(const QTreeWidgetItem* item) {
    if (item != nullptr) {
        Q_EMIT rowOpened(static_cast<std::size_t>(item->data(0, kRowRole).toULongLong()));
    }
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentItem());
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

}  // namespace ui::qt
