#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>

namespace ui::qt {

// The one kind of message box the program shows: a title, a text, an icon and a single OK button.
struct Message {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::Information;
};

// How a window shows a message box. It returns when the user has closed the box. Windows take one
// of these so that a test can record the message instead of waiting for a person to press OK.
using MessageBoxHook = std::function<void(QWidget* owner, const Message& message)>;

// Shows `message` in a modal QMessageBox over `owner` with an OK button only. The text is plain
// text: markup in a name is shown as typed, never rendered.
void showMessageBox(QWidget* owner, const Message& message);

// The hook windows use unless told otherwise: showMessageBox.
MessageBoxHook defaultMessageBox();

}  // namespace ui::qt
