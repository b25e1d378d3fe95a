#include "ui/qt/folder_list.h"

#include <QDir>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "support/temp_folder.h"

namespace {

// Drives of our choosing: real temporary folders as mount points, some declared unavailable.
class FakeSource : public platform::VolumeSource {
public:
    std::vector<platform::Drive> list;
    std::vector<std::string> unavailable;
    std::vector<platform::Drive> drives() override { return list; }
    int probe(const platform::Drive& drive) override {
        return std::find(unavailable.begin(), unavailable.end(), drive.mountPoint) !=
                       unavailable.end()
                   ? platform::kErrorDriveUnavailable
                   : 0;
    }
};

std::vector<QString> childTexts(const QTreeWidgetItem* item) {
    std::vector<QString> texts;
    for (int i = 0; i < item->childCount(); ++i) {
        texts.push_back(item->child(i)->text(0));
    }
    return texts;
}

}  // namespace

class FolderListTest : public QObject {
    Q_OBJECT

private:
    testsupport::TempFolder drive_;  // stands in for a mounted volume
    std::shared_ptr<FakeSource> source_;
    std::shared_ptr<platform::Volumes> volumes_;

private Q_SLOTS:
    void init() {
        drive_.makeFolder("Sub1");
        drive_.makeFolder("sub2");
        drive_.makeFolder(".hidden");
        drive_.makeFolder("sub2/deeper");
        drive_.writeFile("file.txt");
        source_ = std::make_shared<FakeSource>();
        source_->list = {{"/", "ext4", ""},
                         {drive_.path(), "vfat", "STICK"},
                         {"/nonexistent-gone-drive", "nfs", ""}};
        source_->unavailable = {"/nonexistent-gone-drive"};
        volumes_ = std::make_shared<platform::Volumes>(source_);
    }

    void startsOnTheProcessCurrentFolder() {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(drive_.pathOf("sub2"))));
        FolderList list(volumes_);
        QDir::setCurrent(before);
        QCOMPARE(list.objectName(), QStringLiteral("Dir1"));
        QCOMPARE(std::filesystem::path(list.path()),
                 std::filesystem::canonical(drive_.pathOf("sub2")));
        // The start folder is its drive's current folder.
        QCOMPARE(volumes_->currentFolder(1), list.path());
    }

    void pathEndsWithSeparatorOnlyAtTheRoot_data() {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("expected");
        const QString base = QString::fromStdString(drive_.path());
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("root written twice") << "//"
                                            << "/";
        QTest::newRow("folder") << base << base;
        QTest::newRow("trailing separator dropped") << base + QStringLiteral("/") << base;
        QTest::newRow("dot and dot-dot")
            << base + QStringLiteral("/sub2/./deeper/..") << base + QStringLiteral("/sub2");
        QTest::newRow("top level") << "/tmp/"
                                   << "/tmp";
    }

    void pathEndsWithSeparatorOnlyAtTheRoot() {
        QFETCH(QString, written);
        QFETCH(QString, expected);
        FolderList list(volumes_);
        QCOMPARE(list.setPath(written.toStdString()), 0);
        QCOMPARE(QString::fromStdString(list.path()), expected);
    }

    void showsThePathOpenThenVisibleSubfolders() {
        FolderList list(volumes_);
        QCOMPARE(list.setPath(drive_.path()), 0);
        QTreeWidgetItem* current = list.itemForPath(drive_.path());
        QVERIFY(current != nullptr);
        QCOMPARE(list.currentItem(), current);
        QCOMPARE(childTexts(current),
                 (std::vector<QString>{QStringLiteral("Sub1"), QStringLiteral("sub2")}));
        // The path from the root down: each folder one level deeper than the one before.
        QCOMPARE(list.topLevelItemCount(), 1);
        QCOMPARE(list.topLevelItem(0)->text(0), QStringLiteral("/"));
        int depth = 0;
        for (const QTreeWidgetItem* item = current; item->parent() != nullptr;
             item = item->parent()) {
            ++depth;
        }
        QCOMPARE(depth,
                 static_cast<int>(std::count(drive_.path().begin(), drive_.path().end(), '/')));
        QCOMPARE(
            list.visualItemRect(current->child(0)).left() > list.visualItemRect(current).left(),
            true);
    }

    // The folders show the style's own folder icons, pixel for pixel: open on the path, closed
    // below the current folder.
    void showsTheStylesFolderIcons() {
        FolderList list(volumes_);
        QCOMPARE(list.setPath(drive_.path()), 0);
        const QTreeWidgetItem* current = list.itemForPath(drive_.path());
        QVERIFY(current != nullptr && current->childCount() > 0);
        const auto pixels = [](const QIcon& icon) {
            return icon.pixmap(QSize(16, 16))
                .toImage()
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const QImage open = pixels(list.style()->standardIcon(QStyle::SP_DirOpenIcon));
        const QImage closed = pixels(list.style()->standardIcon(QStyle::SP_DirClosedIcon));
        QVERIFY(open != closed);
        QCOMPARE(pixels(list.topLevelItem(0)->icon(0)), open);
        QCOMPARE(pixels(current->icon(0)), open);
        QCOMPARE(pixels(current->child(0)->icon(0)), closed);
    }

    void doubleClickOrEnterMakesAFolderCurrent() {
        FolderList list(volumes_);
        list.resize(300, 600);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        QCOMPARE(list.setPath(drive_.path()), 0);
        QSignalSpy changed(&list, &FolderList::pathChanged);

        QTreeWidgetItem* sub2 = list.itemForPath(drive_.pathOf("sub2"));
        QVERIFY(sub2 != nullptr);
        const QPoint at = list.visualItemRect(sub2).center();
        // A real double click: a press and release, then the double-click press.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(changed.count(), 0);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(list.path(), drive_.pathOf("sub2"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(volumes_->currentFolder(1), drive_.pathOf("sub2"));

        // A single click only selects.
        QTreeWidgetItem* deeper = list.itemForPath(drive_.pathOf("sub2/deeper"));
        QVERIFY(deeper != nullptr);
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier,
                          list.visualItemRect(deeper).center());
        QCOMPARE(list.path(), drive_.pathOf("sub2"));
        QCOMPARE(changed.count(), 1);

        // Enter on the selected folder opens it.
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(list.path(), drive_.pathOf("sub2/deeper"));
        QCOMPARE(changed.count(), 2);

        // Up to an ancestor with the keyboard, then Enter.
        QTest::keyClick(&list, Qt::Key_Up);
        QTest::keyClick(&list, Qt::Key_Up);
        QTest::keyClick(&list, Qt::Key_Enter);
        QCOMPARE(list.path(), drive_.path());
        QCOMPARE(changed.count(), 3);
    }

    void writesThatFailKeepTheFolder() {
        FolderList list(volumes_);
        QCOMPARE(list.setPath(drive_.pathOf("sub2")), 0);
        QSignalSpy changed(&list, &FolderList::pathChanged);
        QCOMPARE(list.setPath(drive_.pathOf("missing")), platform::kErrorPathNotFound);
        QCOMPARE(list.setPath(drive_.pathOf("file.txt")), platform::kErrorPathNotFound);
        QCOMPARE(list.setPath("relative"), platform::kErrorPathNotFound);
        QCOMPARE(list.setPath("/nonexistent-gone-drive/x"), platform::kErrorDriveUnavailable);
        QCOMPARE(list.setDrive("/nonexistent-gone-drive"), platform::kErrorDriveUnavailable);
        QCOMPARE(list.setDrive("/no drive of that text"), platform::kErrorDriveUnavailable);
        QCOMPARE(list.path(), drive_.pathOf("sub2"));
        QCOMPARE(changed.count(), 0);
        // The unchanged folder written again: no notification.
        QCOMPARE(list.setPath(drive_.pathOf("sub2")), 0);
        QCOMPARE(changed.count(), 0);
    }

    void theDriveWriteGoesToTheDrivesCurrentFolder() {
        FolderList list(volumes_);
        QSignalSpy changed(&list, &FolderList::pathChanged);
        const std::string stickText = platform::Volumes::driveText(volumes_->drives()[1]);

        QCOMPARE(list.setPath("/"), 0);
        // Not visited yet: the drive's mount point.
        QCOMPARE(list.setDrive(stickText), 0);
        QCOMPARE(list.path(), drive_.path());
        QCOMPARE(list.setPath(drive_.pathOf("sub2/deeper")), 0);
        QCOMPARE(list.setPath("/tmp"), 0);
        QCOMPARE(list.setDrive(stickText), 0);
        QCOMPARE(list.path(), drive_.pathOf("sub2/deeper"));
        QCOMPARE(list.setDrive("/"), 0);
        QCOMPARE(list.path(), std::string("/tmp"));
        // The bare mount point names the drive as well.
        QCOMPARE(list.setDrive(drive_.path()), 0);
        QCOMPARE(list.path(), drive_.pathOf("sub2/deeper"));
        QCOMPARE(changed.count(), 7);

        // The remembered folder went away: the nearest folder above it on the drive.
        QCOMPARE(list.setPath("/"), 0);
        std::filesystem::remove_all(drive_.pathOf("sub2"));
        QCOMPARE(list.setDrive(stickText), 0);
        QCOMPARE(list.path(), drive_.path());
    }

    void rereadShowsNewSubfolders() {
        FolderList list(volumes_);
        QCOMPARE(list.setPath(drive_.path()), 0);
        drive_.makeFolder("new");
        list.reread();
        QCOMPARE(childTexts(list.itemForPath(drive_.path())).size(), std::size_t{3});
    }

    void cleanup() {
        std::filesystem::remove_all(drive_.pathOf("Sub1"));
        std::filesystem::remove_all(drive_.pathOf("sub2"));
        std::filesystem::remove_all(drive_.pathOf("new"));
        std::filesystem::remove_all(drive_.pathOf(".hidden"));
        std::filesystem::remove_all(drive_.pathOf("file.txt"));
    }
};

QTEST_MAIN(FolderListTest)
#include "folder_list_test.moc"
