// The main window around its runs: the repair of an interrupted run at the start, the notice of
// files the list cannot show, and an orderly end on a request from outside during a run.
#include <QTest>
#include <QTimer>

#include <signal.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "core/conversion_run.h"
#include "core/run_journal.h"
#include "platform/paths.h"
#include "platform/volumes.h"
#include "support/fake_volume_source.h"
#include "support/interrupted_run.h"
#include "support/temp_folder.h"
#include "ui/qt/file_list.h"
#include "ui/qt/folder_list.h"
#include "ui/qt/main_window.h"

namespace {

// Decodes the literal as UTF-8 regardless of locale, so expected Chinese wording compares equal to
// the QStrings the window builds.
QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

}  // namespace

// Every test gets a fresh window from makeWindow, whose services record message boxes and process
// ends instead of acting, and cleanup drops that window after each test.
class RunEndTest : public QObject {
    Q_OBJECT

private:
    // Every message box the window asked for, in order; tests check count, title, icon and text
    // here instead of seeing a dialog.
    std::vector<ui::qt::Message> messages_;
    // Counts endProcess calls, so a test sees that the window would have ended the process exactly
    // once while the test runner keeps going.
    int processEnds_ = 0;
    // Handed to the window as its journal folder: a test may plant an interrupted run's journal
    // here before start-up and expects it empty afterwards.
    std::unique_ptr<testsupport::TempFolder> journals_;
    // Declared after journals_, so it is destroyed before the folder and the recorded state that
    // its services capture through this.
    std::unique_ptr<ui::qt::MainWindow> window_;

    // Resets the recorded state, then builds a window over a new journal folder and a volume
    // source holding only the root; the returned reference lives until cleanup or the next call
    // replaces window_.
    ui::qt::MainWindow& makeWindow() {
        messages_.clear();
        processEnds_ = 0;
        journals_ = std::make_unique<testsupport::TempFolder>();
        ui::qt::MainWindowServices services;
        // One drive, the root, always available.
        auto source = std::make_shared<testsupport::FakeVolumeSource>();
        source->add("/");
        services.volumes = std::make_shared<platform::Volumes>(source);
        services.openWebsite = [] {};
        services.messageBox = [this](QWidget*, const ui::qt::Message& message) {
            messages_.push_back(message);
        };
        services.endProcess = [this] { ++processEnds_; };
        services.journalFolder = journals_->path();
        window_ = std::make_unique<ui::qt::MainWindow>(services);
        // A zero interval keeps the throttle from holding back the run's yields, so the
        // zero-interval poll timers in the end tests get to run between files.
        window_->yieldThrottle().setInterval(std::chrono::nanoseconds(0));
        return *window_;
    }

    // Returns the names in File1's index order; the index is std::int16_t to match the type
    // count() returns.
    static std::vector<std::string> listed(const ui::qt::MainWindow& window) {
        std::vector<std::string> names;
        for (std::int16_t index = 0; index < window.File1->count(); ++index) {
            names.push_back(window.File1->name(index));
        }
        return names;
    }

private Q_SLOTS:
    // Qt Test calls this after each test function, so no window outlives its test.
    void cleanup() { window_.reset(); }

    // The folder holds ~readme.txt and a journal records a run of ReadMe.TXT to readme.txt through
    // ~readme.txt; start-up must finish that rename, tell it once as information, refresh the list
    // and remove the journal.
    void startRepairsAnInterruptedRunAndTellsTheUser() {
        testsupport::TempFolder folder;
        folder.writeFile("~readme.txt", "ReadMe.TXT");
        folder.writeFile("Other.TXT");
        ui::qt::MainWindow& window = makeWindow();
        QCOMPARE(window.presenter().openFolder(folder.path()), 0);
        const core::RunJournal journal = testsupport::interruptedRunJournal(
            folder.path(), {{"ReadMe.TXT", "readme.txt", "~readme.txt"}});
        // Written after the folder is listed but before finishStartUp, the call that does the
        // repair, so the list shown beforehand still has the old names.
        journals_->writeFile("run-1.journal", core::encodeRunJournal(journal));

        window.finishStartUp();

        QCOMPARE(messages_.size(), std::size_t{1});
        QCOMPARE(messages_[0].title, text("Orvanta文件名大小写转换工具"));
        QCOMPARE(messages_[0].icon, QMessageBox::Information);
        // QVERIFY2 prints the whole message on failure, since only a part of it is checked.
        QVERIFY2(messages_[0].text.contains(text("~readme.txt → readme.txt：已完成转换")),
                 qPrintable(messages_[0].text));
        QCOMPARE(folder.entries(), (std::vector<std::string>{"Other.TXT", "readme.txt"}));
        // The list shows the names as they are after the repair.
        QCOMPARE(listed(window), (std::vector<std::string>{"Other.TXT", "readme.txt"}));
        // The journal of the repaired run is gone, so the next start has nothing to repair.
        QVERIFY(journals_->entries().empty());
    }

    // With an empty journal folder, start-up must show no message at all.
    void startWithNothingToRepairSaysNothing() {
        ui::qt::MainWindow& window = makeWindow();
        window.finishStartUp();
        QVERIFY(messages_.empty());
    }

    // 32767 + 3 = 32770 files exceed by 3 the most File1 can hold (its count is std::int16_t);
    // opening warns once, and a run's report repeats that the 3 unlisted files were not converted.
    void folderBeyondTheListIsToldWhenListedAndInTheReport() {
        testsupport::TempFolder folder;
        const int files = 32767 + 3;
        for (int index = 0; index < files; ++index) {
            // Adding 100000 gives every name six digits, so name order equals creation order and
            // index 0 is F100000.TXT.
            folder.writeFile("F" + std::to_string(100000 + index) + ".TXT", "");
        }
        ui::qt::MainWindow& window = makeWindow();
        QCOMPARE(window.presenter().openFolder(folder.path()), 0);
        QCOMPARE(window.File1->count(), std::int16_t{32767});
        QCOMPARE(messages_.size(), std::size_t{1});
        QCOMPARE(messages_[0].text, text("此文件夹中的文件多于列表最多能显示的 32767 "
                                         "个：另有 3 个文件未列出，转换时不会处理它们。"));

        // Only index 0 is selected, so the run converts just F100000.TXT and the second message is
        // its report.
        window.File1->setSelected(0, true);
        window.presenter().Command1Click(0);
        QCOMPARE(messages_.size(), std::size_t{2});
        // Nothing failed: the report only informs.
        QCOMPARE(messages_[1].icon, QMessageBox::Information);
        QCOMPARE(messages_[1].text, text("此文件夹中的文件多于列表最多能显示的 32767 "
                                         "个：另有 3 个文件未列出，未被转换。"));
        // The selected file was lowercased, so the unlisted-file notice does not stop the listed
        // ones from converting.
        QVERIFY(folder.exists("f100000.txt"));
    }

    // Five files are selected and an end is asked for once two are converted; the run must finish
    // the file in hand, leave no temporary name or journal, end the process once and hide the
    // window with no message.
    void endRequestDuringARunStopsAfterTheFileInHandAndEnds() {
        testsupport::TempFolder folder;
        for (const char* name : {"A1.TXT", "B2.TXT", "C3.TXT", "D4.TXT", "E5.TXT"}) {
            folder.writeFile(name);
        }
        ui::qt::MainWindow& window = makeWindow();
        window.show();
        QCOMPARE(window.presenter().openFolder(folder.path()), 0);
        for (std::int16_t index = 0; index < window.File1->count(); ++index) {
            window.File1->setSelected(index, true);
        }
        // Keeps requestEnd to a single call though the timer keeps firing until it is stopped.
        bool requested = false;
        // Runs from the run's first yield that sees a converted file.
        QTimer poll;
        // The lambda holds locals by reference; that is sound because poll stops and is destroyed
        // before they go out of scope.
        connect(&poll, &QTimer::timeout, &window, [&] {
            if (!requested && window.state().DoneFiles >= 2) {
                requested = true;
                window.presenter().requestEnd();
            }
        });
        // A zero-interval timer fires each time the event loop runs, which the run lets happen at
        // its yields, so the check runs while Command1Click is still inside the run.
        poll.start(0);
        // Returns only once the run has stopped, so the checks below see its final state.
        window.presenter().Command1Click(0);
        poll.stop();

        QVERIFY(requested);
        QCOMPARE(processEnds_, 1);
        QVERIFY(messages_.empty());
        QVERIFY(!window.isVisible());
        std::vector<std::string> entries = folder.entries();
        int converted = 0;
        for (const std::string& name : entries) {
            // A name beginning with '~' would be a file left under its temporary name between the
            // two renames.
            QVERIFY2(name.front() != '~', name.c_str());
            // Every original ends in .TXT, so ".txt" marks a converted file.
            converted += name.find(".txt") != std::string::npos ? 1 : 0;
        }
        // At least the two seen before the request, and not all five, because the run stops after
        // the file in hand.
        QVERIFY2(converted >= 2 && converted < 5, qPrintable(QString::number(converted)));
        QVERIFY(journals_->entries().empty());
    }

    // Like the test above, but the end arrives as a real SIGTERM to this process after the first
    // converted file.
    void sigtermDuringARunEndsTheProgramAfterTheFileInHand() {
        testsupport::TempFolder folder;
        for (const char* name : {"A1.TXT", "B2.TXT", "C3.TXT", "D4.TXT", "E5.TXT"}) {
            folder.writeFile(name);
        }
        ui::qt::MainWindow& window = makeWindow();
        // Must come before the run, so the signal turns into an end request, seen below through
        // endRequested, instead of ending the test process.
        window.watchTerminationRequests();
        window.show();
        QCOMPARE(window.presenter().openFolder(folder.path()), 0);
        for (std::int16_t index = 0; index < window.File1->count(); ++index) {
            window.File1->setSelected(index, true);
        }
        bool sent = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, &window, [&] {
            if (!sent && window.state().DoneFiles >= 1) {
                sent = true;
                ::kill(::getpid(), SIGTERM);
            }
        });
        poll.start(0);
        window.presenter().Command1Click(0);
        poll.stop();

        QVERIFY(sent);
        // The signal reached the presenter as an end request, the same path requestEnd takes.
        QVERIFY(window.presenter().endRequested());
        QCOMPARE(processEnds_, 1);
        QVERIFY(messages_.empty());
        int converted = 0;
        for (const std::string& name : folder.entries()) {
            QVERIFY2(name.front() != '~', name.c_str());
            converted += name.find(".txt") != std::string::npos ? 1 : 0;
        }
        // At least the file seen before the signal, and fewer than all five.
        QVERIFY2(converted >= 1 && converted < 5, qPrintable(QString::number(converted)));
        QVERIFY(journals_->entries().empty());
    }
};

// Each file has its own QTEST_MAIN, so it builds as a separate test program, and the moc include
// supplies the meta-object code for the Q_OBJECT class defined in this .cpp.
QTEST_MAIN(RunEndTest)
#include "run_end_test.moc"
