
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

#include <signal.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/network_mount.h"
#include "support/fake_mounter.h"
#include "support/temp_folder.h"
#include "ui/qt/network_drive_dialog.h"

namespace {

// Far beyond what a mounter that answers needs, far below a hang.
constexpr int kGenerousMs = 20000;

// The process id a stand-in mounter wrote into `pidFile` (its first line), 0 before it did.
pid_t pidIn(const std::string& pidFile) {
    std::ifstream in(pidFile);
    long pid = 0;
    in >> pid;
    return static_cast<pid_t>(pid);
}

bool processIsGone(pid_t pid) {
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Kills the stand-in mounter of `pidFile` should a test still wait for it after the generous
// bound, so that a test of a dialog that blocks fails on its time instead of hanging for ever.
class MounterWatchdog {
public:
    explicit MounterWatchdog(std::string pidFile) {
        std::thread([done = done_, pidFile = std::move(pidFile)] {
            const auto until =
                std::chrono::steady_clock::now() + std::chrono::milliseconds(kGenerousMs);
            while (!*done && std::chrono::steady_clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            if (!*done) {
                if (const pid_t pid = pidIn(pidFile); pid > 0) {
                    ::kill(pid, SIGKILL);
                }
            }
        }).detach();
    }
    ~MounterWatchdog() { *done_ = true; }
    MounterWatchdog(const MounterWatchdog&) = delete;
    MounterWatchdog& operator=(const MounterWatchdog&) = delete;

private:
    std::shared_ptr<std::atomic<bool>> done_ = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace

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

        ui::qt::NetworkDriveDialog dialog(nullptr, command);
        dialog.address->setText(QStringLiteral("sftp://anna:secret@server/"));
        dialog.connectShare();
        QVERIFY(!folder_.exists("ran-with-password"));
        QVERIFY(dialog.address->text().isEmpty());
        QVERIFY(!dialog.status->text().contains(QStringLiteral("secret")));
        QVERIFY(dialog.status->text().contains(QStringLiteral("密码")));
    }

    void dialogConnects() {
        ui::qt::NetworkDriveDialog dialog(nullptr, {mounter_});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("映射网络驱动器"));
        QCOMPARE(dialog.password->echoMode(), QLineEdit::Password);
        dialog.address->setText(QStringLiteral("smb://server/share"));
        dialog.user->setText(QStringLiteral("anna"));
        dialog.password->setText(QStringLiteral("secret"));
        QTest::mouseClick(dialog.connectButton, Qt::LeftButton);
        QVERIFY(dialog.password->text().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isConnecting(), kGenerousMs);
        QCOMPARE(dialog.status->text(), QStringLiteral("已连接：smb://server/share"));
        QVERIFY(dialog.password->text().isEmpty());
        QVERIFY(dialog.connectButton->isEnabled());
    }

    void dialogShowsTheMounterError() {
        ui::qt::NetworkDriveDialog dialog(nullptr, {mounter_});
        dialog.address->setText(QStringLiteral("  sftp://anna@server/ "));
        dialog.password->setText(QStringLiteral("wrong"));
        dialog.connectShare();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isConnecting(), kGenerousMs);
        QCOMPARE(dialog.status->text(),
                 QStringLiteral("连接失败：\nfake mount: permission denied"));
        QVERIFY(dialog.password->text().isEmpty());
        QVERIFY(!dialog.status->text().contains(QStringLiteral("wrong")));
    }

    void dialogRejectsOtherAddresses() {
        const std::string marker = folder_.pathOf("ran");
        // A mounter that would leave a mark if it were started.
        const std::vector<std::string> command = {"/bin/sh", "-c", "touch \"$0\"", marker};
        ui::qt::NetworkDriveDialog dialog(nullptr, command);
        dialog.address->setText(QStringLiteral("http://server/"));
        dialog.password->setText(QStringLiteral("kept"));
        dialog.connectShare();
        QVERIFY(dialog.status->text().startsWith(QStringLiteral("无法识别的网络地址")));
        QVERIFY(!folder_.exists("ran"));
        // Nothing was sent anywhere, so the user can correct the address and go on.
        QCOMPARE(dialog.password->text(), QStringLiteral("kept"));
    }

    // A mounter that never answers, and one that also ignores SIGTERM: the dialog stays at work
    // while it waits, shows so, and 取消 ends the mounter for sure.
    void cancelEndsAMounterThatNeverAnswers_data() {
        QTest::addColumn<QString>("script");
        QTest::newRow("never answers") << QStringLiteral("echo $$ > \"$0\"; exec sleep 600");
        QTest::newRow("ignores SIGTERM")
            << QStringLiteral("trap '' TERM; echo $$ > \"$0\"; exec sleep 600");
        QTest::newRow("keeps its output open") << QStringLiteral(
            "trap '' TERM; echo $$ > \"$0\"; printf 'Connecting\\n'; "
            "while :; do sleep 1; done");
    }

    void cancelEndsAMounterThatNeverAnswers() {
        QFETCH(QString, script);
        const std::string pidFile = folder_.pathOf("mounter.pid");
        std::remove(pidFile.c_str());
        const MounterWatchdog watchdog(pidFile);
        ui::qt::NetworkDriveDialog dialog(nullptr,
                                          {"/bin/sh", "-c", script.toStdString(), pidFile});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.address->setText(QStringLiteral("sftp://silent-server/"));
        dialog.password->setText(QStringLiteral("secret"));

        QElapsedTimer elapsed;
        elapsed.start();
        QTest::mouseClick(dialog.connectButton, Qt::LeftButton);
        QVERIFY2(elapsed.elapsed() < kGenerousMs, "the dialog waited for the mounter");

        // At work, and showing it.
        QVERIFY(dialog.isConnecting());
        QTRY_VERIFY_WITH_TIMEOUT(pidIn(pidFile) > 0, kGenerousMs);
        const pid_t mounter = pidIn(pidFile);
        QCOMPARE(dialog.status->text(), QStringLiteral("正在连接……"));
        QVERIFY(dialog.busy->isVisible());
        QVERIFY(!dialog.connectButton->isEnabled());
        QVERIFY(dialog.cancelButton->isEnabled());
        QVERIFY(!dialog.address->isEnabled());
        QVERIFY(dialog.password->text().isEmpty());
        // The dialog goes on painting and taking events meanwhile.
        QVERIFY(!dialog.grab().isNull());
        QTest::qWait(200);
        QVERIFY(dialog.isConnecting());
        QVERIFY(!processIsGone(mounter));

        QTest::mouseClick(dialog.cancelButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isConnecting(), kGenerousMs);
        QCOMPARE(dialog.status->text(), QStringLiteral("已取消连接。"));
        QVERIFY(processIsGone(mounter));
        QVERIFY(!dialog.busy->isVisible());
        QVERIFY(dialog.connectButton->isEnabled());
        QVERIFY(!dialog.cancelButton->isEnabled());
        QVERIFY(dialog.address->isEnabled());
        QVERIFY(dialog.isVisible());
    }

    // Closing while connecting cancels, then closes once the mounter has ended.
    void closingWhileConnectingEndsTheMounter() {
        const std::string pidFile = folder_.pathOf("closing.pid");
        std::remove(pidFile.c_str());
        const MounterWatchdog watchdog(pidFile);
        ui::qt::NetworkDriveDialog dialog(
            nullptr, {"/bin/sh", "-c", "trap '' TERM; echo $$ > \"$0\"; exec sleep 600", pidFile});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.address->setText(QStringLiteral("smb://silent/share"));
        QTest::mouseClick(dialog.connectButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(pidIn(pidFile) > 0, kGenerousMs);
        const pid_t mounter = pidIn(pidFile);

        QTest::mouseClick(dialog.closeButton, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kGenerousMs);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isConnecting());
        QVERIFY(processIsGone(mounter));
    }

    // The mounter's reason comes first, whole, before the library's warning it wrote before it;
    // the label holds all of it and its area lets all of it be read.
    void failureShowsTheReasonFirstAndWhole() {
        const QString warning = QStringLiteral(
            "(gio:4242): GLib-GIO-WARNING **: 10:00:00.000: Settings schema "
            "'org.gnome.system.proxy' is not installed");
        QString reason = QStringLiteral("gio: sftp://far-server/: 连接被拒绝 Connection refused");
        for (int i = 0; i < 20; ++i) {
            reason += QStringLiteral(" because-the-server-at-the-far-end-said-no-%1").arg(i);
        }
        const std::string script = "printf '%s\\n%s\\n' \"$0\" \"$1\" >&2; exit 2";
        ui::qt::NetworkDriveDialog dialog(
            nullptr, {"/bin/sh", "-c", script, warning.toStdString(), reason.toStdString()});
        dialog.resize(420, 300);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The address is the mounter's last argument; this stand-in does not look at it.
        dialog.address->setText(QStringLiteral("sftp://far-server/"));
        dialog.connectShare();
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.isConnecting(), kGenerousMs);

        QCOMPARE(dialog.status->text(),
                 QStringLiteral("连接失败：\n") + reason + QStringLiteral("\n") + warning);
        // Not clipped: the label has all the height its wrapped text needs, inside an area that
        // scrolls to every part of it.
        QTRY_VERIFY(dialog.status->height() >=
                    dialog.status->heightForWidth(dialog.status->width()));
        QCOMPARE(dialog.statusArea->widget(), static_cast<QWidget*>(dialog.status));
        QVERIFY(dialog.statusArea->widgetResizable());
    }

    void closeButtonCloses() {
        ui::qt::NetworkDriveDialog dialog(nullptr, {mounter_});
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.closeButton, Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }
};

QTEST_MAIN(NetworkDriveTest)
#include "network_drive_test.moc"
