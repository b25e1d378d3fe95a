#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {

// "映射网络驱动器": the small modal dialog in which the user types the address of a network share
// (smb://, sftp://, ftp://, dav://, davs://, nfs://) and, when the server asks for them, a user
// name and a password, and connects it through the desktop's mounter (platform::mountNetworkShare,
// by default `gio mount`). The password goes only to the mounter's standard input; the field is
// cleared after every attempt. The dialog stays open until the user closes it.
class NetworkDriveDialog : public QDialog {
    Q_OBJECT

public:
    explicit NetworkDriveDialog(QWidget* owner, std::vector<std::string> mounterCommand);

    // Shows the dialog modally over `owner` and returns when the user has closed it.
    static void showModal(QWidget* owner, std::vector<std::string> mounterCommand);

    // Connects the address in the field; the 连接 button does this.
    void connectShare();

    QLineEdit* address = nullptr;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    QLabel* status = nullptr;
    QPushButton* connectButton = nullptr;
    QPushButton* closeButton = nullptr;

private:
    std::vector<std::string> mounterCommand_;
};

}  // namespace ui
