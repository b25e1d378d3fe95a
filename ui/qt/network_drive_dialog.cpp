#include "ui/qt/network_drive_dialog.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/network_drive.h"

namespace ui {

NetworkDriveDialog::NetworkDriveDialog(QWidget* owner, std::vector<std::string> mounterCommand)
    : QDialog(owner), mounterCommand_(std::move(mounterCommand)) {
    setWindowTitle(QStringLiteral("映射网络驱动器"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    address = new QLineEdit(this);
    address->setObjectName(QStringLiteral("address"));
    address->setPlaceholderText(QStringLiteral("smb://服务器/共享"));
    address->setMinimumWidth(280);
    user = new QLineEdit(this);
    user->setObjectName(QStringLiteral("user"));
    password = new QLineEdit(this);
    password->setObjectName(QStringLiteral("password"));
    password->setEchoMode(QLineEdit::Password);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("地址(&R)："), address);
    form->addRow(QStringLiteral("用户名(&U)："), user);
    form->addRow(QStringLiteral("密码(&P)："), password);

    auto* hint = new QLabel(
        QStringLiteral("支持 smb://、sftp://、ftp://、dav://、davs://、nfs:// 地址。"), this);
    hint->setWordWrap(true);

    status = new QLabel(this);
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    status->setTextFormat(Qt::PlainText);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    connectButton = new QPushButton(QStringLiteral("连接(&C)"), this);
    connectButton->setObjectName(QStringLiteral("connect"));
    connectButton->setDefault(true);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("close"));
    closeButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(connectButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(status);
    layout->addLayout(buttons);

    connect(connectButton, &QPushButton::clicked, this, &NetworkDriveDialog::connectShare);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void NetworkDriveDialog::showModal(QWidget* owner, std::vector<std::string> mounterCommand) {
    NetworkDriveDialog dialog(owner, std::move(mounterCommand));
    dialog.exec();
}

void NetworkDriveDialog::connectShare() {
    const QString typed = address->text().trimmed();
    const std::string addressBytes = typed.toStdString();
    if (platform::networkAddressCarriesPassword(addressBytes)) {
        // Never pass on, show or keep a password typed into the address.
        address->clear();
        status->setText(QStringLiteral("网络地址中不能包含密码，请在“密码”一栏中输入密码。"));
        return;
    }
    if (!platform::isSupportedNetworkAddress(addressBytes)) {
        status->setText(QStringLiteral(
            "无法识别的网络地址。请输入以 smb://、sftp://、ftp://、dav://、davs:// 或 nfs:// "
            "开头的地址。"));
        return;
    }

    status->setText(QStringLiteral("正在连接……"));
    connectButton->setEnabled(false);
    // The mounter runs while the dialog waits; make the wait visible and paint the message first.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    status->repaint();

    std::string secret = password->text().toStdString();
    password->clear();
    const platform::MountOutcome outcome = platform::mountNetworkShare(
        mounterCommand_, addressBytes, user->text().toStdString(), secret);
    std::fill(secret.begin(), secret.end(), '\0');
    secret.clear();

    QApplication::restoreOverrideCursor();
    connectButton->setEnabled(true);
    if (outcome.connected) {
        status->setText(QStringLiteral("已连接：%1").arg(typed));
    } else {
        status->setText(
            QStringLiteral("连接失败：\n%1").arg(QString::fromStdString(outcome.errorText)));
    }
}

}  // namespace ui
