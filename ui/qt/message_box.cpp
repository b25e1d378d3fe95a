#include "ui/qt/message_box.h"

namespace ui::qt {

void showMessageBox(QWidget* owner, const Message& message) {
    QMessageBox box(message.icon, message.title, QString(), QMessageBox::Ok, owner);
    // The text carries names of files, folders and mount points, which may hold anything,
    // markup included: it is shown as it is, never interpreted as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setText(message.text);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

MessageBoxHook defaultMessageBox() {
    return &showMessageBox;
}

}  // namespace ui::qt
