/*
 * Checks DriveList against a FakeVolumeSource shared through platform::Volumes: how it lists and
 * labels the drives, which drive a folder path selects, and when it emits driveChosen. Each test
 * gets a fresh source with four drives ("/", the temporary folder, its "inner" subfolder labelled
 * STICK and its "inner2" subfolder), so edits to the entries do not carry from one test to the
 * next. The list takes its drives only from the shared volumes, so a test that changes the source
 * must call volumes_->reread before showDrives can see the change.
 */
#include "ui/qt/drive_list.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <memory>

#include "support/fake_volume_source.h"
#include "support/temp_folder.h"

using ui::qt::DriveList;

class DriveListTest : public QObject {
    Q_OBJECT

private:
    // Holds the inner and inner2 subfolders, made once for the whole run and used as mount points
    // nested inside it.
    testsupport::TempFolder outer_;
    std::shared_ptr<testsupport::FakeVolumeSource> source_;
    std::shared_ptr<platform::Volumes> volumes_;

    // Drops every entry for mountPoint from the fake source with erase and remove_if; nothing is
    // reread here, so the volumes and the list keep the old drive until volumes_->reread and
    // showDrives run.
    void removeDrive(const std::string& mountPoint) {
        auto& entries = source_->entries;
        entries.erase(std::remove_if(entries.begin(), entries.end(),
                                     [&](const testsupport::FakeVolumeSource::Entry& entry) {
                                         return entry.drive.mountPoint == mountPoint;
                                     }),
                      entries.end());
    }

private Q_SLOTS:
    void initTestCase() {
        outer_.makeFolder("inner");
        outer_.makeFolder("inner2");
    }

    // Runs before each test, so the rereads counter and the entries start from the same four
    // drives every time.
    void init() {
        source_ = std::make_shared<testsupport::FakeVolumeSource>();
        source_->add("/").add(outer_.path()).add(outer_.pathOf("inner"), 0, "STICK");
        source_->add(outer_.pathOf("inner2"));
        volumes_ = std::make_shared<platform::Volumes>(source_);
    }

    // The entries are the shared volumes' drives, in their order, read once: the list itself
    // reads no drive.
    void listsTheSharedDrives() {
        const int reads = source_->rereads;
        DriveList list(volumes_);
        QCOMPARE(list.objectName(), QStringLiteral("Drive1"));
        QCOMPARE(list.count(), 4);
        // The counter taken before construction is unchanged: building the list uses the drives
        // the volumes already hold.
        QCOMPARE(source_->rereads, reads);
        // A drive with a label is shown as its mount point followed by the label in parentheses;
        // the unlabelled /mnt/new in a later test shows as its bare path.
        QCOMPARE(list.itemText(2), QString::fromStdString(outer_.pathOf("inner") + " (STICK)"));
        QCOMPARE(list.mountPointAt(2), outer_.pathOf("inner"));
        QVERIFY(list.selectDriveOf(outer_.pathOf("inner")));
        QCOMPARE(list.driveText(), outer_.pathOf("inner") + " (STICK)");
    }

    void selectingAFolderTakesTheLongestMountPoint_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("mountPoint");
        const QString base = QString::fromStdString(outer_.path());
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("elsewhere") << "/usr/share"
                                   << "/";
        QTest::newRow("outer") << base << base;
        QTest::newRow("inner") << base + QStringLiteral("/inner/a/b")
                               << base + QStringLiteral("/inner");
        QTest::newRow("inner2") << base + QStringLiteral("/inner2")
                                << base + QStringLiteral("/inner2");
        // "inner3/x" begins with the text of base + "/inner" but not at a path boundary, so it
        // belongs to the outer folder, not to inner.
        QTest::newRow("not at a boundary") << base + QStringLiteral("/inner3/x") << base;
    }

    void selectingAFolderTakesTheLongestMountPoint() {
        QFETCH(QString, path);
        QFETCH(QString, mountPoint);
        DriveList list(volumes_);
        // Starting on "/" gives the return value its meaning: selectDriveOf reports true only when
        // the current drive changes, so the rows that expect "/" expect false and every other row
        // true.
        list.selectDriveOf("/");
        QSignalSpy chosen(&list, &DriveList::driveChosen);
        QCOMPARE(list.selectDriveOf(path.toStdString()), mountPoint != QStringLiteral("/"));
        QCOMPARE(QString::fromStdString(list.mountPoint()), mountPoint);
        // The program's selection runs no handler.
        QCOMPARE(chosen.count(), 0);
    }

    // Only the user's choice is announced, by the mouse or the keyboard; a disabled list takes
    // none.
    void onlyTheUsersChoiceIsAnnounced() {
        DriveList list(volumes_);
        list.selectDriveOf(outer_.pathOf("inner"));
        QSignalSpy chosen(&list, &DriveList::driveChosen);
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        // The list starts on inner (index 2); Down moves it to inner2 (index 3), the last entry,
        // and emits driveChosen once.
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(list.mountPoint(), outer_.pathOf("inner2"));
        // The same drive once more is no change.
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(chosen.count(), 1);
        // Once disabled, the list ignores the Up key: the signal count and the current drive stay
        // as they were.
        list.setEnabled(false);
        QTest::keyClick(&list, Qt::Key_Up);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(list.mountPoint(), outer_.pathOf("inner2"));
    }

    void showingTheDrivesKeepsTheCurrentOneOrTakesTheOneHoldingIt() {
        DriveList list(volumes_);
        list.selectDriveOf(outer_.pathOf("inner"));
        QSignalSpy chosen(&list, &DriveList::driveChosen);

        // A drive connected meanwhile appears; the current one stays.
        source_->entries.insert(source_->entries.begin() + 1,
                                testsupport::FakeVolumeSource::Entry{{"/mnt/new", "cifs", ""}});
        // The entry inserted at index 1 reaches the list only through this reread; showDrives must
        // not read the source again, as the unchanged counter below checks.
        volumes_->reread();
        const int reads = source_->rereads;
        // showDrives returns false here because the current drive, inner, is still listed.
        QVERIFY(!list.showDrives());
        QCOMPARE(source_->rereads, reads);
        QCOMPARE(list.count(), 5);
        QCOMPARE(list.mountPoint(), outer_.pathOf("inner"));
        QCOMPARE(list.itemText(1), QStringLiteral("/mnt/new"));

        // The current drive went away: the drive that holds its mount point is current.
        removeDrive(outer_.pathOf("inner"));
        volumes_->reread();
        // With inner gone, showDrives returns true and moves to the longest remaining mount point
        // that holds inner's path, the temporary folder; neither refresh emits driveChosen.
        QVERIFY(list.showDrives());
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.mountPoint(), outer_.path());
        QCOMPARE(chosen.count(), 0);
    }
};

// QTEST_MAIN builds the application object and runs the private slots; the moc include supplies
// the Q_OBJECT code for the class defined in this file.
QTEST_MAIN(DriveListTest)
#include "drive_list_test.moc"
