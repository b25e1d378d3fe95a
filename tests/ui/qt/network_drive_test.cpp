#include "platform/network_drive.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "support/fake_mounter.h"
#include "support/temp_folder.h"
#include "ui/qt/network_drive_dialog.h"

class NetworkDriveTest : public QObject {
    Q_OBJECT

private:
    testsupport::TempFolder folder_;
    std::string mounter_;

private Q_SLOTS:
    void initTestCase() { mounter_ = testsupport::writeFakeMounter(folder_); }

    void passwordInTheAddressIsNeverPassedOn() {
        const std::string marker = folder_.pathOf("ran-with-password");
        const std::vector<std::string> command = {"/bin/sh", "-c", "touch \"$0\"", marker};
        const platform::MountOutcome outcome = platform::mountNetworkShare(
            command, "sftp://anna:secret@server/", "anna", "", std::chrono::seconds(5));
        QVERIFY(!outcome.connected);
        QVERIFY(!QString::fromStdString(outcome.errorText).contains(QStringLiteral("secret")));

        ui::NetworkDriveDialog dialog(nullptr, command);
        dialog.address->setText(QStringLiteral("sftp://anna:secret@server/"));
        dialog.connectShare();
        QVERIFY(!folder_.exists("ran-with-password"));
        QVERIFY(dialog.address->text().isEmpty());
        QVERIFY(!dialog.status->text().contains(QStringLiteral("secret")));
        QVERIFY(dialog.status->text().contains(QStringLiteral("密码")));
    }

    void dialogConnects() {
        ui::NetworkDriveDialog dialog(nullptr, {mounter_});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("映射网络驱动器"));
        QCOMPARE(dialog.password->echoMode(), QLineEdit::Password);
        dialog.address->setText(QStringLiteral("smb://server/share"));
        dialog.user->setText(QStringLiteral("anna"));
        dialog.password->setText(QStringLiteral("secret"));
        QTest::mouseClick(dialog.connectButton, Qt::LeftButton);
        QCOMPARE(dialog.status->text(), QStringLiteral("已连接：smb://server/share"));
        QVERIFY(dialog.password->text().isEmpty());
        QVERIFY(dialog.connectButton->isEnabled());
    }

    void dialogShowsTheMounterError() {
        ui::NetworkDriveDialog dialog(nullptr, {mounter_});
        dialog.address->setText(QStringLiteral("  sftp://anna@server/ "));
        dialog.password->setText(QStringLiteral("wrong"));
        dialog.connectShare();
        QCOMPARE(dialog.status->text(),
                 QStringLiteral("连接失败：\nfake mount: permission denied"));
        QVERIFY(dialog.password->text().isEmpty());
        QVERIFY(!dialog.status->text().contains(QStringLiteral("wrong")));
    }

    void dialogRejectsOtherAddresses() {
        const std::string marker = folder_.pathOf("ran");
        // A mounter that would leave a mark if it were started.
        const std::vector<std::string> command = {"/bin/sh", "-c", "touch \"$0\"", marker};
        ui::NetworkDriveDialog dialog(nullptr, command);
        dialog.address->setText(QStringLiteral("http://server/"));
        dialog.password->setText(QStringLiteral("kept"));
        dialog.connectShare();
        QVERIFY(dialog.status->text().startsWith(QStringLiteral("无法识别的网络地址")));
        QVERIFY(!folder_.exists("ran"));
        // Nothing was sent anywhere, so the user can correct the address and go on.
        QCOMPARE(dialog.password->text(), QStringLiteral("kept"));
    }

    void closeButtonCloses() {
        ui::NetworkDriveDialog dialog(nullptr, {mounter_});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.closeButton, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(NetworkDriveTest)
#include "network_drive_test.moc"
