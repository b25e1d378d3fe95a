#include "ui/qt/folder_list.h"

#include <QSignalSpy>
#include <QStyle>
#include <QTest>

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/folder_navigation.h"
#include "platform/folder_listing.h"
#include "support/temp_folder.h"

using ui::qt::FolderList;

namespace {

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
    testsupport::TempFolder drive_;

    // Dir1's rows for a real folder, as the window's handlers give them.
    core::FolderRows rowsOf(const std::string& folder) {
        std::error_code error;
        return core::folderRows(folder, platform::listSubfolders(folder, error));
    }

    void show(FolderList& list, const std::string& folder) {
        const core::FolderRows shown = rowsOf(folder);
        list.showRows(shown.rows, shown.currentRow);
    }

private Q_SLOTS:
    void initTestCase() {
        drive_.makeFolder("Sub1");
        drive_.makeFolder("sub2");
        drive_.makeFolder(".hidden");
        drive_.makeFolder("sub2/deeper");
        drive_.writeFile("file.txt");
    }

    void showsThePathOpenThenTheSubfolders() {
        FolderList list;
        QCOMPARE(list.objectName(), QStringLiteral("Dir1"));
        show(list, drive_.path());
        QCOMPARE(list.path(), drive_.path());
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
        QVERIFY(list.visualItemRect(current->child(0)).left() >
                list.visualItemRect(current).left());
        // At the root the root alone is open, its subfolders below it.
        show(list, "/");
        QCOMPARE(list.path(), std::string("/"));
        QCOMPARE(list.currentItem(), list.topLevelItem(0));
        QVERIFY(list.topLevelItem(0)->childCount() > 0);
    }

    // A name that is not UTF-8 is shown marked; its row still stands for the very folder.
    void namesThatAreNotUtf8AreShownMarked() {
        FolderList list;
        const std::string latin1 = drive_.path() + "/caf\xE9";
        list.showRows({{"/", "/", 0, true}, {"caf\xE9", latin1, 1, true}}, 1);
        QCOMPARE(list.path(), latin1);
        QVERIFY(list.currentItem()->text(0).contains(QStringLiteral("\\xE9")));
        QCOMPARE(FolderList::pathOfItem(list.currentItem()), latin1);
    }

    // The folders show the style's own folder icons, pixel for pixel: open on the path, closed
    // below the current folder.
    void showsTheStylesFolderIcons() {
        FolderList list;
        show(list, drive_.path());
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

    // A double click or Enter opens a row: the list announces the row, and moves nowhere itself.
    void doubleClickOrEnterOpensARow() {
        FolderList list;
        list.resize(300, 600);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const core::FolderRows shown = rowsOf(drive_.path());
        list.showRows(shown.rows, shown.currentRow);
        QSignalSpy opened(&list, &FolderList::rowOpened);
        const auto rowOf = [&](const std::string& path) {
            const auto found =
                std::find_if(shown.rows.begin(), shown.rows.end(),
                             [&](const core::FolderRow& row) { return row.path == path; });
            return static_cast<std::size_t>(found - shown.rows.begin());
        };

        QTreeWidgetItem* sub2 = list.itemForPath(drive_.pathOf("sub2"));
        QVERIFY(sub2 != nullptr);
        const QPoint at = list.visualItemRect(sub2).center();
        // A single click only selects; a real double click (press and release, then the
        // double-click press) opens.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(opened.count(), 0);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.takeFirst().at(0).value<std::size_t>(), rowOf(drive_.pathOf("sub2")));
        QCOMPARE(list.path(), drive_.path());

        // Up to an ancestor with the keyboard, then Enter (and the keypad's Enter).
        list.setFocus();
        list.setCurrentItem(list.itemForPath(drive_.path()));
        QTest::keyClick(&list, Qt::Key_Up);
        QTest::keyClick(&list, Qt::Key_Return);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.takeFirst().at(0).value<std::size_t>(), shown.currentRow - 1);
        QTest::keyClick(&list, Qt::Key_Home);
        QTest::keyClick(&list, Qt::Key_Enter);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.takeFirst().at(0).value<std::size_t>(), std::size_t{0});
    }
};

QTEST_MAIN(FolderListTest)
#include "folder_list_test.moc"
