#include "ui/qt/application.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "ui/qt/main_window.h"
#include "ui/qt/message_box.h"

// The application as the program prepares it: Qt's dialogs in Chinese and in the window font.
class ApplicationTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::qt::prepareApplication(*qApp); }

    // Qt's standard buttons read as a Chinese desktop has them.
    void standardButtonsAreChinese_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("OK") << int(QDialogButtonBox::Ok) << QStringLiteral("确定");
        QTest::newRow("Cancel") << int(QDialogButtonBox::Cancel) << QStringLiteral("取消");
        QTest::newRow("Close") << int(QDialogButtonBox::Close) << QStringLiteral("关闭");
        QTest::newRow("Yes") << int(QDialogButtonBox::Yes) << QStringLiteral("是(Y)");
        QTest::newRow("No") << int(QDialogButtonBox::No) << QStringLiteral("否(N)");
    }

    void standardButtonsAreChinese() {
        QFETCH(int, button);
        QFETCH(QString, text);
        QDialogButtonBox box;
        QPushButton* made = box.addButton(static_cast<QDialogButtonBox::StandardButton>(button));
        QCOMPARE(QString(made->text()).remove(QLatin1Char('&')), text);
    }

    // The program's message box, as the user sees it: an OK button that reads "确定", and the
    // text in the window font.
    void messageBoxIsChineseInTheWindowFont() {
        ui::qt::MainWindow owner;
        QString buttonText;
        QString family;
        int pointSize = 0;
        QTimer::singleShot(0, &owner, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                buttonText = box->button(QMessageBox::Ok)->text();
                family = box->font().family();
                pointSize = box->font().pointSize();
                box->close();
            }
        });
        ui::qt::showMessageBox(&owner, ui::qt::Message{ui::qt::applicationTitle(),
                                                       QStringLiteral("驱动器(/mnt)无法访问。"),
                                                       QMessageBox::Critical});
        QCOMPARE(QString(buttonText).remove(QLatin1Char('&')), QStringLiteral("确定"));
        QCOMPARE(family, owner.font().family());
        QCOMPARE(pointSize, owner.font().pointSize());
    }
};

QTEST_MAIN(ApplicationTest)
#include "application_test.moc"
