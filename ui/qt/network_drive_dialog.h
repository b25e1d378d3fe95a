#pragma once

#include <QDialog>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;

namespace platform {
class NetworkMount;
}

namespace ui::qt {

// "映射网络驱动器": the small modal dialog in which the user types the address of a network share
// (smb://, sftp://, ftp://, dav://, davs://, nfs://) and, when the server asks for them, a user
// name and a password, and connects it through the desktop's mounter (platform::NetworkMount, by
// default `gio mount`). The password goes only to the mounter's standard input; the field is
// cleared at every attempt. The dialog stays open until the user closes it.
//
// The mounter runs on a thread of its own: while it works the dialog goes on painting and taking
// input, shows that it is connecting (a busy bar, the fields and 连接 disabled) and offers 取消,
// which ends the mounter for sure. Closing the dialog while it connects cancels first and closes
// once the mounter has ended. A failure shows the mounter's reason first and whole, in a
// scrollable area.
class NetworkDriveDialog : public QDialog {
    Q_OBJECT

public:
    explicit NetworkDriveDialog(QWidget* owner, std::vector<std::string> mounterCommand);
    ~NetworkDriveDialog() override;

    // Shows the dialog modally over `owner` and returns when the user has closed it.
    static void showModal(QWidget* owner, std::vector<std::string> mounterCommand);

    // Starts connecting the address in the field and returns at once; the 连接 button does this.
    void connectShare();
    // Asks the mounter to stop; the 取消 button does this.
    void cancelConnecting();
    // Whether a mounter is at work.
    bool isConnecting() const { return mount_ != nullptr; }

    // Closing while connecting cancels, and the dialog closes once the mounter has ended.
    void reject() override;

    QLineEdit* address = nullptr;
    QLineEdit* user = nullptr;
    QLineEdit* password = nullptr;
    QLabel* status = nullptr;
    QScrollArea* statusArea = nullptr;
    QProgressBar* busy = nullptr;
    QPushButton* connectButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* closeButton = nullptr;

Q_SIGNALS:
    // A connection attempt has ended: connected, failed or cancelled.
    void connectingEnded();

private:
    void setConnecting(bool connecting);
    void checkMount();

    std::vector<std::string> mounterCommand_;
    std::unique_ptr<platform::NetworkMount> mount_;
    QString connectingAddress_;
    QTimer poll_;
    bool closeWhenEnded_ = false;
};

}  // namespace ui::qt
