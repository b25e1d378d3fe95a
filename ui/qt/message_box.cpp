#include "ui/qt/message_box.h"

namespace ui {

void showMessageBox(QWidget* owner, const Message& message) {
    QMessageBox box(message.icon, message.title, message.text, QMessageBox::Ok, owner);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

MessageBoxHook defaultMessageBox() {
    return &showMessageBox;
}

}  // namespace ui
