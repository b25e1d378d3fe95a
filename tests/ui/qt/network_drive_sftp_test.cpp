// The map-network-drive button for real: the main window as the program builds it (the system's
// volumes, the real dialog, `gio mount`), an sftp share of the test's own sshd typed into the
// dialog, and the drive list re-read after the dialog closes.
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>

#include "platform/volumes.h"
#include "support/sftp_share.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/main_window.h"
#include "ui/qt/network_drive_dialog.h"

namespace {

// Clicks Command2 and, once the modal dialog is up, lets `use` work in it, then presses its close
// button. Returns whether the dialog was found.
bool useTheDialog(ui::qt::MainWindow& window,
                  const std::function<void(ui::qt::NetworkDriveDialog&)>& use) {
    bool found = false;
    auto* poll = new QTimer(&window);
    poll->setInterval(20);
    QObject::connect(poll, &QTimer::timeout, &window, [&] {
        auto* dialog = qobject_cast<ui::qt::NetworkDriveDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible()) {
            return;
        }
        poll->stop();
        found = true;
        use(*dialog);
        QTest::mouseClick(dialog->closeButton, Qt::LeftButton);
    });
    poll->start();
    // Should the dialog never show up as expected, whatever modal window there is gets closed.
    QTimer::singleShot(120000, &window, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    QTest::mouseClick(window.Command2, Qt::LeftButton);
    delete poll;
    return found;
}

// Whether Drive1 lists a drive mounted at `mountPoint` (its text shows the share's address too).
bool listedOnDrive1(const ui::qt::MainWindow& window, const std::string& mountPoint) {
    for (int index = 0; index < window.Drive1->count(); ++index) {
        if (window.Drive1->mountPointAt(index) == mountPoint) {
            return true;
        }
    }
    return false;
}

bool anyDriveUnder(const ui::qt::MainWindow& window, const std::string& folder) {
    for (int index = 0; index < window.Drive1->count(); ++index) {
        if (platform::pathIsOnMount(window.Drive1->mountPointAt(index), folder)) {
            return true;
        }
    }
    return false;
}

}  // namespace

class NetworkDriveSftpTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::SftpShare> share_;

private Q_SLOTS:
    void initTestCase() {
        std::string skipReason;
        std::string error;
        share_ = testsupport::SftpShare::start(skipReason, error);
        if (!skipReason.empty()) {
            QSKIP(("no real sftp share: " + skipReason).c_str());
        }
        QVERIFY2(share_ != nullptr, ("starting the sftp share failed: " + error).c_str());
    }

    void cleanupTestCase() { share_.reset(); }

    void typedUserAndPasswordMapTheShareAndTheDriveListShowsIt() {
        // The window reads the drives after the test's GVfs session has started.
        ui::qt::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const std::string shareFolder = share_->shareFolder(false);
        QVERIFY(!listedOnDrive1(window, shareFolder));

        const QString address = QString::fromStdString(share_->address(false));
        QString status;
        QVERIFY(useTheDialog(window, [&](ui::qt::NetworkDriveDialog& dialog) {
            QTest::keyClicks(dialog.address, address);
            QTest::keyClicks(dialog.user, QString::fromStdString(share_->user()));
            QTest::keyClicks(dialog.password, QString::fromStdString(share_->password()));
            QTest::mouseClick(dialog.connectButton, Qt::LeftButton);
            QVERIFY(dialog.password->text().isEmpty());
            // The mounter works while the dialog goes on; the status is read once it has ended.
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.isConnecting(), 60000);
            status = dialog.status->text();
            // A person reads the status before closing; meanwhile gvfsd-fuse shows the share's
            // folder, which on a busy machine takes a moment after the mounter returns.
            QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(QString::fromStdString(shareFolder)), 10000);
        }));
        QCOMPARE(status, QStringLiteral("已连接：") + address);
        QVERIFY2(listedOnDrive1(window, shareFolder), shareFolder.c_str());

        // Unmounted elsewhere, the share goes from the list at the next re-read, which closing
        // the dialog makes whatever happened in it.
        QCOMPARE(share_->unmount(share_->address(false)), std::string());
        QVERIFY(useTheDialog(window, [](ui::qt::NetworkDriveDialog&) {}));
        QVERIFY(!listedOnDrive1(window, shareFolder));
    }

    void aWrongPasswordShowsTheMounterErrorAndMapsNothing() {
        ui::qt::MainWindow window;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString address = QString::fromStdString(share_->address(true));
        // Nothing like the real password, so that no message could give that away.
        const QString wrong = QStringLiteral("wrong-password");
        QString status;
        QVERIFY(useTheDialog(window, [&](ui::qt::NetworkDriveDialog& dialog) {
            QTest::keyClicks(dialog.address, address);
            QTest::keyClicks(dialog.password, wrong);
            QTest::mouseClick(dialog.connectButton, Qt::LeftButton);
            QVERIFY(dialog.password->text().isEmpty());
            QTRY_VERIFY_WITH_TIMEOUT(!dialog.isConnecting(), 60000);
            status = dialog.status->text();
        }));
        QCOMPARE(status, QStringLiteral("连接失败：\ngio: ") + address +
                             QStringLiteral(": Permission denied"));
        QVERIFY(!status.contains(wrong));
        QVERIFY(!anyDriveUnder(window, share_->fuseMountPoint()));
    }
};

QTEST_MAIN(NetworkDriveSftpTest)
#include "network_drive_sftp_test.moc"
