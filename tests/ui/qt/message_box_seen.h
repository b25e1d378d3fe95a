#pragma once

// Shows a message in the program's real message box and reads the box from inside its own event
// loop, then presses OK: what a person would have seen.

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include "ui/qt/message_box.h"

namespace qttest {

struct SeenBox {
    bool found = false;
    Qt::TextFormat boxFormat = Qt::AutoText;
    Qt::TextFormat labelFormat = Qt::AutoText;
    QString labelText;
    QString title;
    int buttons = 0;
};

inline SeenBox showAndAnswer(QWidget* owner, const ui::qt::Message& message) {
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
    ui::qt::showMessageBox(owner, message);
    return seen;
}

}  // namespace qttest
