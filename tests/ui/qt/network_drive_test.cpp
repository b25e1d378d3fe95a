#include "platform/network_drive.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/temp_folder.h"
#include "ui/qt/network_drive_dialog.h"

namespace {

// A stand-in for `gio mount` that behaves as gio does on an input that is not a terminal: it
// prints the server's message and then one prompt per answer it needs, reading each answer as a
// line. It checks that it got exactly one argument, the address, and the expected answers; it
// never writes the answers anywhere.
constexpr char kFakeMounter[] =
    "#!/bin/sh\n"
    "[ \"$#\" -eq 1 ] || { echo \"fake mount: $# arguments\" >&2; exit 3; }\n"
    "case \"$1\" in\n"
    "  sftp://anna@server/)\n"
    "    printf 'Enter password for anna\\nPassword: '\n"
    "    IFS= read -r password || { echo \"fake mount: no password\" >&2; exit 2; }\n"
    "    [ \"$password\" = 'p@ss word;$(x)' ] || { echo \"fake mount: permission denied\" >&2; "
    "exit 2; }\n"
    "    ;;\n"
    "  smb://server/share)\n"
    "    printf 'Password required for share\\nUser [root]: '\n"
    "    IFS= read -r user || exit 2\n"
    "    printf 'Domain [WORKGROUP]: '\n"
    "    IFS= read -r domain || exit 2\n"
    "    printf 'Password: '\n"
    "    IFS= read -r password || exit 2\n"
    "    [ \"$user\" = anna ] && [ -z \"$domain\" ] && [ \"$password\" = secret ] ||\n"
    "      { echo \"fake mount: wrong user, domain or password\" >&2; exit 2; }\n"
    "    ;;\n"
    "  sftp://unknown-host/)\n"
    "    printf 'Cannot verify the identity of the host\\n[1] Log In Anyway\\n[2] Cancel\\nChoice: "
    "'\n"
    "    IFS= read -r choice && { echo \"fake mount: answered $choice\" >&2; exit 4; }\n"
    "    echo \"fake mount: cancelled\" >&2\n"
    "    exit 2\n"
    "    ;;\n"
    "  ftp://slow/)\n"
    "    exec sleep 30\n"
    "    ;;\n"
    "  *)\n"
    "    echo \"fake mount: unexpected address $1\" >&2\n"
    "    exit 3\n"
    "    ;;\n"
    "esac\n"
    "exit 0\n";

std::string writeMounter(const testsupport::TempFolder& folder) {
    folder.writeFile("mounter", kFakeMounter);
    const std::string path = folder.pathOf("mounter");
    ::chmod(path.c_str(), 0700);
    return path;
}

}  // namespace

class NetworkDriveTest : public QObject {
    Q_OBJECT

private:
    testsupport::TempFolder folder_;
    std::string mounter_;

private Q_SLOTS:
    void initTestCase() { mounter_ = writeMounter(folder_); }

    void supportedAddresses_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("supported");
        QTest::newRow("smb") << "smb://server/share" << true;
        QTest::newRow("SMB upper case") << "SMB://server/share" << true;
        QTest::newRow("sftp with user and port") << "sftp://anna@127.0.0.1:2222/" << true;
        QTest::newRow("ftp") << "ftp://ftp.example/" << true;
        QTest::newRow("dav") << "dav://host/dav" << true;
        QTest::newRow("davs") << "davs://host/dav" << true;
        QTest::newRow("nfs") << "nfs://host/export" << true;
        QTest::newRow("http") << "http://host/" << false;
        QTest::newRow("file") << "file:///etc" << false;
        QTest::newRow("no host") << "smb://" << false;
        QTest::newRow("empty host") << "smb:///share" << false;
        QTest::newRow("a path") << "/mnt/share" << false;
        QTest::newRow("an option") << "--unmount" << false;
        QTest::newRow("empty") << "" << false;
    }

    void supportedAddresses() {
        QFETCH(QString, address);
        QFETCH(bool, supported);
        QCOMPARE(platform::isSupportedNetworkAddress(address.toStdString()), supported);
    }

    void addressesCarryingAPassword_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("carries");
        QTest::newRow("user and password") << "sftp://anna:secret@server/" << true;
        QTest::newRow("empty user") << "ftp://:secret@host/" << true;
        QTest::newRow("domain, user and password") << "smb://dom;anna:pw@server/share" << true;
        QTest::newRow("password with an @") << "dav://anna:p@ss@host/dav" << true;
        QTest::newRow("user only") << "smb://anna@server/share" << false;
        QTest::newRow("user and port") << "sftp://anna@127.0.0.1:2222/" << false;
        QTest::newRow("port only") << "sftp://127.0.0.1:2222/" << false;
        QTest::newRow("colon and @ in the path") << "sftp://server/a:b@c" << false;
        QTest::newRow("no scheme") << "anna:secret@server" << true;
        QTest::newRow("hash in the password") << "sftp://user:pa#ss@host/" << true;
    }

    void addressesCarryingAPassword() {
        QFETCH(QString, address);
        QFETCH(bool, carries);
        QCOMPARE(platform::networkAddressCarriesPassword(address.toStdString()), carries);
    }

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

    void defaultMounterIsGio() {
        QCOMPARE(platform::defaultMounterCommand(), (std::vector<std::string>{"gio", "mount"}));
    }

    void answersThePrompts_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("error");
        QTest::newRow("password only") << "sftp://anna@server/"
                                       << ""
                                       << "p@ss word;$(x)" << true << "";
        QTest::newRow("wrong password") << "sftp://anna@server/"
                                        << ""
                                        << "wrong" << false << "fake mount: permission denied";
        QTest::newRow("user, domain, password") << "smb://server/share"
                                                << "anna"
                                                << "secret" << true << "";
        QTest::newRow("wrong user")
            << "smb://server/share"
            << "bob"
            << "secret" << false << "fake mount: wrong user, domain or password";
        // A question the user never saw is not answered: the mounter gets the end of its input.
        QTest::newRow("unknown host key") << "sftp://unknown-host/"
                                          << ""
                                          << "" << false << "fake mount: cancelled";
        QTest::newRow("error text")
            << "nfs://elsewhere/"
            << ""
            << "" << false << "fake mount: unexpected address nfs://elsewhere/";
    }

    void answersThePrompts() {
        QFETCH(QString, address);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(bool, connected);
        QFETCH(QString, error);
        const platform::MountOutcome outcome = platform::mountNetworkShare(
            {mounter_}, address.toStdString(), user.toStdString(), password.toStdString());
        QCOMPARE(outcome.connected, connected);
        QCOMPARE(QString::fromStdString(outcome.errorText), error);
    }

    void argumentsAreNotSeenByAShell() {
        const std::string marker = folder_.pathOf("shell-ran");
        const std::string address = "smb://x/;touch " + marker;
        const platform::MountOutcome outcome =
            platform::mountNetworkShare({mounter_}, address, "", "");
        QVERIFY(!outcome.connected);
        QCOMPARE(outcome.errorText, "fake mount: unexpected address " + address);
        QVERIFY(!folder_.exists("shell-ran"));
    }

    void missingMounter() {
        const platform::MountOutcome outcome = platform::mountNetworkShare(
            {folder_.pathOf("no-such-mounter")}, "smb://server/share", "", "");
        QVERIFY(!outcome.connected);
        QVERIFY2(outcome.errorText.find("no-such-mounter") != std::string::npos,
                 outcome.errorText.c_str());
    }

    void mounterThatHangsIsStopped() {
        const platform::MountOutcome outcome = platform::mountNetworkShare(
            {mounter_}, "ftp://slow/", "", "", std::chrono::milliseconds(300));
        QVERIFY(!outcome.connected);
        QCOMPARE(outcome.errorText, std::string("timed out"));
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
