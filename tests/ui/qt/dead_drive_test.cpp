// The main window with a drive whose server has stopped answering: a FUSE mount whose server got
// SIGSTOP. The window is built (the drives listed) without waiting for it, and choosing it gives
// the unavailable-drive message within the probe limit while the window goes on working.
//
// The test runs in a mount namespace of its own, so that no other process of the machine ever
// meets the stopped server.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/volumes.h"
#include "support/fat_mount.h"
#include "support/mount_namespace.h"
#include "support/temp_folder.h"
#include "ui/qt/drive_list.h"
#include "ui/qt/folder_list.h"
#include "ui/qt/main_window.h"

namespace {

using namespace std::chrono_literals;

// Far beyond what a working window needs, far below a hang.
constexpr qint64 kGenerousMs = 20000;

}  // namespace

class DeadDriveTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<testsupport::FatMount> fat_;
    std::unique_ptr<testsupport::TempFolder> elsewhere_;
    QString startFolder_;
    std::vector<ui::qt::Message> messages_;

    // A watchdog for a call that would hang: after `after` it lets the stopped server go on, so
    // that a test that waits for it fails on its time instead of hanging for ever.
    struct Watchdog {
        std::shared_ptr<std::atomic<bool>> done = std::make_shared<std::atomic<bool>>(false);
        Watchdog(testsupport::FatMount& fat, std::chrono::milliseconds after) {
            std::thread([done = done, &fat, after] {
                const auto until = std::chrono::steady_clock::now() + after;
                while (!*done && std::chrono::steady_clock::now() < until) {
                    std::this_thread::sleep_for(20ms);
                }
                if (!*done) {
                    fat.resumeServer();
                }
            }).detach();
        }
        ~Watchdog() { *done = true; }
    };

    std::unique_ptr<ui::qt::MainWindow> makeWindow() {
        ui::qt::MainWindowServices services;
        // The system's drives, as the program lists them.
        services.volumes = std::make_shared<platform::Volumes>();
        services.messageBox = [this](QWidget*, const ui::qt::Message& message) {
            messages_.push_back(message);
        };
        services.openWebsite = [] {};
        services.mapNetworkDrive = [](QWidget*) {};
        services.showAbout = [](QWidget*) {};
        services.endProcess = [] {};
        return std::make_unique<ui::qt::MainWindow>(services);
    }

private Q_SLOTS:
    void initTestCase() {
        std::string reason;
        if (!testsupport::enterPrivateMountNamespace(reason)) {
            QSKIP(reason.c_str());
        }
        fat_ = testsupport::FatMount::create(reason);
        if (!fat_) {
            QSKIP(reason.c_str());
        }
        // The program starts in a folder that has nothing to do with the dead drive.
        elsewhere_ = std::make_unique<testsupport::TempFolder>();
        elsewhere_->writeFile("note.txt");
        startFolder_ = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QString::fromStdString(elsewhere_->path())));
        fat_->stopServer();
        // The kernel keeps a FUSE file's attributes for a second; past that every look at the
        // mount's root goes to the stopped server.
        QTest::qWait(1500);
    }

    void cleanupTestCase() {
        if (fat_) {
            fat_->resumeServer();
        }
        QDir::setCurrent(startFolder_);
        fat_.reset();
        elsewhere_.reset();
    }

    void init() { messages_.clear(); }

    void theWindowAppearsAndTheDeadDriveIsListed() {
        QElapsedTimer elapsed;
        elapsed.start();
        std::unique_ptr<ui::qt::MainWindow> window;
        {
            const Watchdog watchdog(*fat_, std::chrono::milliseconds(kGenerousMs));
            window = makeWindow();
        }
        QVERIFY2(elapsed.elapsed() < kGenerousMs, "building the window waited for the server");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->Dir1->path(), elsewhere_->path());
        QVERIFY(window->Drive1->findText(QString::fromStdString(fat_->path())) >= 0);

        // Re-reading the drives does not wait for it either.
        elapsed.restart();
        {
            const Watchdog watchdog(*fat_, std::chrono::milliseconds(kGenerousMs));
            window->presenter().volumes()->reread();
            window->Drive1->showDrives();
        }
        QVERIFY2(elapsed.elapsed() < kGenerousMs, "re-reading the drives waited for the server");
        QVERIFY(window->Drive1->findText(QString::fromStdString(fat_->path())) >= 0);
        QVERIFY(messages_.empty());
    }

    void choosingTheDeadDriveSaysItIsUnavailable() {
        std::unique_ptr<ui::qt::MainWindow> window;
        {
            const Watchdog watchdog(*fat_, std::chrono::milliseconds(kGenerousMs));
            window = makeWindow();
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const int before = window->Drive1->currentIndex();
        const std::string folderBefore = window->Dir1->path();
        const int dead = window->Drive1->findText(QString::fromStdString(fat_->path()));
        QVERIFY(dead >= 0 && dead != before);

        // The window's timers run while the drive is asked.
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(50);
        QElapsedTimer elapsed;
        elapsed.start();
        {
            const Watchdog watchdog(*fat_, std::chrono::milliseconds(kGenerousMs));
            window->Drive1->setCurrentIndex(dead);  // as the user's choice
        }
        const qint64 took = elapsed.elapsed();
        ticker.stop();

        QVERIFY2(took < kGenerousMs, "choosing the drive waited for the server");
        QCOMPARE(messages_.size(), std::size_t{1});
        QCOMPARE(messages_.front().text, QStringLiteral("驱动器(") +
                                             QString::fromStdString(fat_->path()) +
                                             QStringLiteral(")无法访问。"));
        QCOMPARE(messages_.front().icon, QMessageBox::Critical);
        QVERIFY2(ticks > 0, "the event loop did not run while the drive was asked");
        // The drive list is back on the folder's drive, the folder list where it was.
        QCOMPARE(window->Drive1->currentIndex(), before);
        QCOMPARE(window->Dir1->path(), folderBefore);
    }
};

QTEST_MAIN(DeadDriveTest)
#include "dead_drive_test.moc"
