#include "ui/qt/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

namespace {

// What the box showed while it was open.
struct SeenBox {
    bool found = false;
    Qt::TextFormat boxFormat = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    QString title;
    int buttons = 0;
};

// Shows `message` in the real box, looks at the box from inside its event loop and presses OK.
SeenBox showAndAnswer(const ui::Message& message) {
    SeenBox seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        poll.stop();
        seen.found = true;
        seen.boxFormat = box->textFormat();
        seen.title = box->windowTitle();
        seen.buttons = static_cast<int>(box->buttons().size());
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            seen.labelFormat = label->textFormat();
            seen.labelText = label->text();
        }
        box->button(QMessageBox::Ok)->click();
    });
    poll.start();
    ui::showMessageBox(nullptr, message);
    return seen;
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
        const SeenBox seen = showAndAnswer(ui::Message{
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
