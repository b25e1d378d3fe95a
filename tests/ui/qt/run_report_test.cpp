/*
 * Checks the text ui::runReportText builds from a core::RunReport. An empty report gives empty
 * text; otherwise the text opens with a header line counting the failures, then gives one line per
 * failed file, worded by the step where its rename failed and ending with the system's reason in
 * parentheses. The expected reasons come from platform::errorReason, so these tests pin only the
 * framing around them. Names that are not valid UTF-8 appear with each bad byte written as a
 * backslash-x hex escape. At most twenty files are named, and a closing line counts the rest.
 */
#include "ui/qt/run_report.h"

#include "platform/error_reason.h"

#include <QTest>

#include <cerrno>
#include <system_error>

namespace {

// An error of 0 yields an empty error_code, the form used by the step that has no system error.
core::RenameFailure failure(std::string name, std::string target, core::FailedStep step,
                            int error) {
    return core::RenameFailure{
        std::move(name), std::move(target), step,
        error == 0 ? std::error_code{} : std::error_code(error, std::generic_category())};
}

// Uses generic_category as failure() does, so the expected reason is looked up from the same code
// the report receives.
QString systemText(int error) {
    // The Chinese reason of the error; platform's own tests hold its phrases.
    return QString::fromStdString(
        platform::errorReason(std::error_code(error, std::generic_category())));
}

}  // namespace

class RunReportTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // A default RunReport has no failures, so there is no header either.
    void noFailuresNoText() { QVERIFY(ui::runReportText(core::RunReport{}).isEmpty()); }

    // Each row pairs one FailedStep with the exact line the report gives for it; steps travel as
    // int, so the column needs no meta-type registration for core::FailedStep.
    void oneLinePerStep_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("line");
        const auto row = [](const char* tag, const char* name, const char* target,
                            core::FailedStep step, int error, const QString& line) {
            QTest::newRow(tag) << QString::fromUtf8(name) << QString::fromUtf8(target)
                               << static_cast<int>(step) << error << line;
        };
        row("first rename", "ReadMe.TXT", "readme.txt", core::FailedStep::FirstRename, EEXIST,
            QStringLiteral("ReadMe.TXT → readme.txt：无法改为临时名称，文件名未变（%1）")
                .arg(systemText(EEXIST)));
        row("second rename", "Notes.MD", "NOTES.MD", core::FailedStep::SecondRename, EACCES,
            QStringLiteral("Notes.MD → NOTES.MD：无法改为目标名称，已恢复原名（%1）")
                .arg(systemText(EACCES)));
        // When putting the name back also fails, the line names the file as it now is: the target
        // name with '~' in front.
        row("put back", "报告.DOCX", "报告.docx", core::FailedStep::PutBack, EROFS,
            QStringLiteral("报告.DOCX → 报告.docx：无法改为目标名称，也无法恢复原名，文件现名为"
                           "“~报告.docx”（%1）")
                .arg(systemText(EROFS)));
        // MissingAfterRename carries an empty error_code, so its line ends without a reason in
        // parentheses.
        row("missing after the renames", "A.txt", "a.txt", core::FailedStep::MissingAfterRename, 0,
            QStringLiteral("A.txt → a.txt：改名后在文件夹中找不到目标名称"));
    }

    void oneLinePerStep() {
        QFETCH(QString, name);
        QFETCH(QString, target);
        QFETCH(int, step);
        QFETCH(int, error);
        QFETCH(QString, line);
        core::RunReport report;
        report.failures.push_back(failure(name.toStdString(), target.toStdString(),
                                          static_cast<core::FailedStep>(step), error));
        // One failure gives exactly the header counting 1, a single newline, and the row's line.
        QCOMPARE(ui::runReportText(report), QStringLiteral("有 1 个文件未能改名：\n") + line);
    }

    // The byte 0xE9 followed by '.' is not valid UTF-8, so the name must keep that byte as the
    // four characters \xE9 rather than losing it.
    void namesThatAreNotUtf8AreShownMarked() {
        core::RunReport report;
        report.failures.push_back(
            failure("Caf\xE9.TXT", "caf\xE9.txt", core::FailedStep::FirstRename, ENOENT));
        const QStringList lines = ui::runReportText(report).split(QLatin1Char('\n'));
        // The header and the single failure line, with no trailing empty line.
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].startsWith(QStringLiteral("Caf\\xE9.TXT → caf\\xE9.txt：")),
                 qPrintable(lines[1]));
    }

    // 20 failures name all 20 (21 lines, ending at f19); 21 turns the last into a summary counting
    // 1 (header, 20 named, summary = 22 lines); 32767 leaves 32767 − 20 = 32747 in the summary,
    // still 22 lines.
    void atMostTwentyNamed_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("lines");
        QTest::addColumn<QString>("last");
        QTest::newRow("20") << 20 << 21 << QStringLiteral("f19.TXT → f19.txt：");
        QTest::newRow("21") << 21 << 22 << QStringLiteral("……另有 1 个文件未能改名，未逐一列出。");
        QTest::newRow("32767") << 32767 << 22
                               << QStringLiteral("……另有 32747 个文件未能改名，未逐一列出。");
    }

    void atMostTwentyNamed() {
        QFETCH(int, failures);
        QFETCH(int, lines);
        QFETCH(QString, last);
        core::RunReport report;
        // Each failure uses the same step and error, so only the count and order of the entries
        // differ.
        for (int i = 0; i < failures; ++i) {
            report.failures.push_back(failure("f" + std::to_string(i) + ".TXT",
                                              "f" + std::to_string(i) + ".txt",
                                              core::FailedStep::FirstRename, EBUSY));
        }
        const QStringList text = ui::runReportText(report).split(QLatin1Char('\n'));
        QCOMPARE(text.size(), lines);
        QCOMPARE(text.first(), QStringLiteral("有 %1 个文件未能改名：").arg(failures));
        QVERIFY2(text.last().startsWith(last), qPrintable(text.last()));
        // The failures are named in the order they were added to the report.
        QVERIFY(text[1].startsWith(QStringLiteral("f0.TXT → f0.txt：")));
    }
};

QTEST_MAIN(RunReportTest)
#include "run_report_test.moc"
