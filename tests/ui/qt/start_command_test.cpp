// The Linux program's command line: the real program answering --help, --version and wrong
// lines on its terminal, and the start path of the program (the same calls as its main()) opening
// the folder it is given, whose files the window then converts, or telling why it cannot.
#include <QCheckBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>

#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/volumes.h"
#include "support/temp_folder.h"
#include "ui/qt/file_list.h"
#include "ui/qt/main_window.h"
#include "ui/qt/start_command.h"

#ifndef FILECASE_PROGRAM
#error "FILECASE_PROGRAM must be defined by the build"
#endif

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// The start path of main() over `arguments` (without the program's name).
ui::qt::StartRequest readArguments(std::vector<std::string> arguments) {
    // argv[0] holds the program's name as main() receives it; the strings stay owned by arguments,
    // so the char pointers taken below remain valid while readCommandLine runs.
    arguments.insert(arguments.begin(), "orvanta-filecase");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // argv ends with a null pointer, as main()'s argv does.
    argv.push_back(nullptr);
    int argc = static_cast<int>(arguments.size());
    ui::qt::StartRequest request = ui::qt::readCommandLine(argc, argv.data());
    // Qt is given the program's name alone.
    if (argc != 1) {
        // readCommandLine must have taken every argument and lowered argc to 1; anything else
        // stops the whole test program.
        qFatal("readCommandLine left %d arguments", argc);
    }
    return request;
}

}  // namespace

// init saves the process's current folder and cleanup returns to it, since enterStartFolder can
// move the process into the folder it was given.
class StartCommandTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init() { before_ = platform::processCurrentFolder(); }
    // Fails the test if the folder saved in init can no longer be entered.
    void cleanup() { QCOMPARE(chdir(before_.c_str()), 0); }

    // Help and version exit with 0 and misuse with 2; an empty expected text means that stream
    // must stay empty.
    void realProgramAnswersOnTheTerminal_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");  // expected in standard output
        QTest::addColumn<QString>("errors");  // expected in standard error
        QTest::newRow("--help") << QStringList{QStringLiteral("--help")} << 0
                                << text("用法：orvanta-filecase [文件夹]") << QString();
        // For -h only the mention of --version is checked, showing that the short option prints
        // the same help.
        QTest::newRow("-h") << QStringList{QStringLiteral("-h")} << 0 << text("--version")
                            << QString();
        QTest::newRow("--version")
            << QStringList{QStringLiteral("--version")} << 0
            << QStringLiteral("orvanta-filecase %1").arg(QStringLiteral(FILECASE_PROJECT_VERSION))
            << QString();
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--bogus")} << 2 << QString()
            << text("orvanta-filecase：未知的选项“--bogus”\n用法：orvanta-filecase [文件夹]");
        QTest::newRow("two folders") << QStringList{QStringLiteral("/tmp"), QStringLiteral("/")}
                                     << 2 << QString() << text("只能给出一个文件夹");
    }

    // Run without a display on purpose: answering the command line needs none.
    void realProgramAnswersOnTheTerminal() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(FILECASE_PROGRAM), arguments);
        // Gives up after 30 seconds, so a program stuck waiting for a display fails here instead
        // of hanging the suite.
        QVERIFY(program.waitForFinished(30000));
        // NormalExit rules out a crash, so the exit code compared next is the one the program
        // returned.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        const QString err = QString::fromUtf8(program.readAllStandardError());
        if (output.isEmpty()) {
            QVERIFY2(out.isEmpty(), qPrintable(out));
        } else {
            QVERIFY2(out.contains(output), qPrintable(out));
        }
        if (errors.isEmpty()) {
            QVERIFY2(err.isEmpty(), qPrintable(err));
        } else {
            QVERIFY2(err.contains(errors), qPrintable(err));
        }
    }

    // The window gets no folder through its services, so folderPath equal to target shows the
    // folder came from the start path; its three files must then convert to lower case with no
    // message.
    void opensTheFolderGivenAndConvertsItsFiles() {
        const testsupport::TempFolder folder;
        folder.makeFolder("Mixed Case");
        const std::string target = folder.pathOf("Mixed Case");
        for (const char* name : {"ReadMe.TXT", "Photo_2024.JPG", "报告.DOCX"}) {
            folder.writeFile(std::string("Mixed Case/") + name);
        }
        const ui::qt::StartRequest request = readArguments({target});
        // A false exitCode means the program goes on to its window instead of exiting.
        QVERIFY(!request.exitCode);
        std::vector<ui::qt::Message> shown;
        ui::qt::enterStartFolder(
            request, [&](QWidget*, const ui::qt::Message& message) { shown.push_back(message); });
        QVERIFY(shown.empty());

        const testsupport::TempFolder journal;
        ui::qt::MainWindowServices services;
        services.messageBox = [&](QWidget*, const ui::qt::Message& message) {
            shown.push_back(message);
        };
        services.journalFolder = journal.path();
        ui::qt::MainWindow window(services);
        window.show();
        window.finishStartUp();
        QCOMPARE(window.folderPath(), target);
        QCOMPARE(window.File1->count(), 3);

        // No file is selected directly; after Check1 is clicked and the first Command1 button is
        // pressed, all three files are converted, as the names below show.
        window.Check1->click();
        QVERIFY(window.Command1[0]->isEnabled());
        window.Command1[0]->click();
        QVERIFY(shown.empty());
        std::vector<std::string> names;
        for (std::int16_t i = 0; i < window.File1->count(); ++i) {
            names.push_back(window.fileName(i));
        }
        // In the list's order, with the Chinese name after the ASCII ones.
        QCOMPARE(names, (std::vector<std::string>{"photo_2024.jpg", "readme.txt", "报告.docx"}));
        QVERIFY(folder.exists("Mixed Case/readme.txt"));
        QVERIFY(folder.exists("Mixed Case/photo_2024.jpg"));
        QVERIFY(folder.exists("Mixed Case/报告.docx"));
    }

    // Two ways a given path fails: it does not exist, or it names a file; %1 is later filled with
    // the full path.
    void aFolderThatCannotBeOpenedIsToldAndTheCurrentFolderOpens_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QStringLiteral("missing") << text("找不到文件夹“%1”。");
        QTest::newRow("a file") << QStringLiteral("file.txt") << text("“%1”不是文件夹。");
    }

    // The start path shows one warning with no owner window, since none exists yet, and leaves the
    // current folder unchanged so the program opens there.
    void aFolderThatCannotBeOpenedIsToldAndTheCurrentFolderOpens() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        const testsupport::TempFolder folder;
        folder.writeFile("file.txt");
        // For "missing" this path points to an entry that was never created.
        const std::string given = folder.pathOf(name.toStdString());
        std::vector<ui::qt::Message> shown;
        ui::qt::enterStartFolder(readArguments({given}), [&](QWidget* owner, const ui::qt::Message& m) {
            QCOMPARE(owner, nullptr);
            shown.push_back(m);
        });
        QCOMPARE(shown.size(), std::size_t{1});
        QCOMPARE(shown[0].title, text("Orvanta文件名大小写转换工具"));
        QCOMPARE(shown[0].icon, QMessageBox::Warning);
        QCOMPARE(shown[0].text, message.arg(QString::fromStdString(given)) +
                                    text("\n\n程序将在当前文件夹中打开。"));
        // A failed start folder must not change the process's current folder.
        QCOMPARE(platform::processCurrentFolder(), before_);
    }

private:
    // The current folder at the start of each test, which cleanup restores.
    std::string before_;
};

QTEST_MAIN(StartCommandTest)
#include "start_command_test.moc"
