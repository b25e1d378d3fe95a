#include "ui/qt/message_box.h"

#include <QTest>

#include "message_box_seen.h"

namespace {

using qttest::SeenBox;

SeenBox showAndAnswer(const ui::qt::Message& message) {
    return qttest::showAndAnswer(nullptr, message);
}

}  // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Names may hold markup; the box shows every character as typed.
    void textIsShownAsTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("heading and colour")
            << QStringLiteral("驱动器(/media/<h1><font color=red>C: FORMATTED)无法访问。");
        QTest::newRow("bold") << QStringLiteral("<b>报告</b>.txt");
        QTest::newRow("entity") << QStringLiteral("a &lt;b&gt; &amp; c.txt");
        QTest::newRow("image") << QStringLiteral("<img src=\"/etc/passwd\">x");
        QTest::newRow("link") << QStringLiteral("<a href=\"https://example.invalid\">点此</a>");
        QTest::newRow("report lines")
            << QStringLiteral("有 1 个文件未能改名：\n<i>A</i>.TXT → <i>a</i>.txt：原因");
        QTest::newRow("plain") << QStringLiteral("驱动器(/media/usb)无法访问。");
    }

    void textIsShownAsTyped() {
        QFETCH(QString, text);
        const SeenBox seen = showAndAnswer(ui::qt::Message{
            QStringLiteral("Orvanta文件名大小写转换工具"), text, QMessageBox::Critical});
        QVERIFY(seen.found);
        QCOMPARE(seen.boxFormat, Qt::PlainText);
        QCOMPARE(seen.labelFormat, Qt::PlainText);
        QCOMPARE(seen.labelText, text);
        QCOMPARE(seen.title, QStringLiteral("Orvanta文件名大小写转换工具"));
        QCOMPARE(seen.buttons, 1);
    }
};

QTEST_MAIN(MessageBoxTest)
#include "message_box_test.moc"
