#include "ui/qt/drive_list.h"

#include <QDir>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <filesystem>

#include "support/temp_folder.h"

namespace {

class FakeSource : public platform::VolumeSource {
public:
    std::vector<platform::Drive> list;
    std::vector<platform::Drive> drives() override { return list; }
    int probe(const platform::Drive&) override { return 0; }
};

}  // namespace

class DriveListTest : public QObject {
    Q_OBJECT

private:
    testsupport::TempFolder outer_;
    std::shared_ptr<FakeSource> source_;
    std::shared_ptr<platform::Volumes> volumes_;

private Q_SLOTS:
    void initTestCase() {
        outer_.makeFolder("inner");
        outer_.makeFolder("inner2");
    }

    void init() {
        source_ = std::make_shared<FakeSource>();
        source_->list = {{"/", "ext4", ""},
                         {outer_.path(), "ext4", ""},
                         {outer_.pathOf("inner"), "vfat", "STICK"},
                         {outer_.pathOf("inner2"), "nfs", ""}};
        volumes_ = std::make_shared<platform::Volumes>(source_);
    }

    void startsOnTheDriveOfTheProcessCurrentFolder() {
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(outer_.pathOf("inner"))));
        DriveList list(volumes_);
        QDir::setCurrent(before);
        QCOMPARE(list.objectName(), QStringLiteral("Drive1"));
        QCOMPARE(list.count(), 4);
        // getcwd gives the real path; the temporary folder may lie behind a symbolic link.
        if (std::filesystem::canonical(outer_.pathOf("inner")) != outer_.pathOf("inner")) {
            QSKIP("the temporary folder lies behind a symbolic link");
        }
        QCOMPARE(list.mountPoint(), outer_.pathOf("inner"));
        QCOMPARE(list.driveText(), outer_.pathOf("inner") + " (STICK)");
        QCOMPARE(list.driveDisplayText(),
                 QString::fromStdString(outer_.pathOf("inner") + " (STICK)"));
    }

    void writingAPathSelectsTheLongestMountPoint_data() {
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
        QTest::newRow("not at a boundary") << base + QStringLiteral("/inner3/x") << base;
    }

    void writingAPathSelectsTheLongestMountPoint() {
        QFETCH(QString, path);
        QFETCH(QString, mountPoint);
        DriveList list(volumes_);
        list.setDriveFromPath(path.toStdString());
        QCOMPARE(QString::fromStdString(list.mountPoint()), mountPoint);
    }

    void changesAreAnnouncedByWriteAndByUser() {
        DriveList list(volumes_);
        list.setDriveFromPath("/");
        QSignalSpy changed(&list, &DriveList::driveChanged);
        list.setDriveFromPath("/etc");  // same drive
        QCOMPARE(changed.count(), 0);
        list.setDriveFromPath(outer_.pathOf("inner"));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(list.driveText(), outer_.pathOf("inner") + " (STICK)");

        // The user picks another drive with the keyboard.
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        list.setFocus();
        QTest::keyClick(&list, Qt::Key_Down);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(list.mountPoint(), outer_.pathOf("inner2"));
        // A disabled list takes no input.
        list.setEnabled(false);
        QTest::keyClick(&list, Qt::Key_Up);
        QCOMPARE(changed.count(), 2);
    }

    void rereadKeepsTheCurrentDriveOrFallsBackToTheOneHoldingIt() {
        DriveList list(volumes_);
        list.setDriveFromPath(outer_.pathOf("inner"));
        QSignalSpy changed(&list, &DriveList::driveChanged);

        // A drive connected meanwhile appears; the current one stays.
        source_->list.insert(source_->list.begin() + 1, platform::Drive{"/mnt/new", "cifs", ""});
        list.reread();
        QCOMPARE(list.count(), 5);
        QCOMPARE(list.mountPoint(), outer_.pathOf("inner"));
        QCOMPARE(list.itemText(1), QStringLiteral("/mnt/new"));
        QCOMPARE(changed.count(), 0);

        // The current drive went away: the drive that holds its mount point is current.
        source_->list.erase(std::remove_if(source_->list.begin(), source_->list.end(),
                                           [this](const platform::Drive& d) {
                                               return d.mountPoint == outer_.pathOf("inner");
                                           }),
                            source_->list.end());
        list.reread();
        QCOMPARE(list.count(), 4);
        QCOMPARE(list.mountPoint(), outer_.path());
        QCOMPARE(changed.count(), 1);
    }
};

QTEST_MAIN(DriveListTest)
#include "drive_list_test.moc"
