/*
 * A modal dialog that mounts a network share. connectShare checks the typed address and hands it,
 * the user and the password to a platform::NetworkMount that runs the mounter command. A 50 ms
 * timer then calls checkMount until the mount reports an outcome. While a mount is pending,
 * setConnecting locks the inputs and shows a busy bar. Cancelling only asks the mount to stop; the
 * result still arrives through checkMount. Closing during a connection is deferred through
 * closeWhenEnded_ until the mounter has ended.
 */
#include "ui/qt/network_drive_dialog.h"

#include "platform/network_address.h"
#include "platform/network_mount.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace ui::qt {
namespace {

// How often the dialog looks whether the mounter has ended.
constexpr int kPollMilliseconds = 50;

}  // namespace

NetworkDriveDialog::NetworkDriveDialog(QWidget* owner, std::vector<std::string> mounterCommand)
    : QDialog(owner), mounterCommand_(std::move(mounterCommand)) {
    setWindowTitle(QStringLiteral("映射网络驱动器"));
    // CustomizeWindowHint drops the default decorations, so only the title and the close button
    // are shown.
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

    // The status may be a mounter's long reason: the label wraps it and the area scrolls, so
    // that all of it can be read whatever its length.
    status = new QLabel;
    status->setObjectName(QStringLiteral("status"));
    status->setWordWrap(true);
    status->setTextFormat(Qt::PlainText);
    status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    status->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    statusArea = new QScrollArea(this);
    statusArea->setObjectName(QStringLiteral("statusArea"));
    statusArea->setWidget(status);
    statusArea->setWidgetResizable(true);
    statusArea->setFrameShape(QFrame::NoFrame);
    statusArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Four lines tall at least, so a short reason is readable without scrolling.
    statusArea->setMinimumHeight(4 * fontMetrics().lineSpacing());

    busy = new QProgressBar(this);
    busy->setObjectName(QStringLiteral("busy"));
    busy->setRange(0, 0);  // no measure of progress: the bar only shows that work goes on
    busy->setTextVisible(false);
    busy->setVisible(false);

    connectButton = new QPushButton(QStringLiteral("连接(&C)"), this);
    connectButton->setObjectName(QStringLiteral("connect"));
    connectButton->setDefault(true);
    cancelButton = new QPushButton(QStringLiteral("取消"), this);
    cancelButton->setObjectName(QStringLiteral("cancel"));
    // Neither cancel nor close becomes the default when focused, so Enter stays on connect.
    cancelButton->setAutoDefault(false);
    // Enabled only while a mount is pending (setConnecting).
    cancelButton->setEnabled(false);
    closeButton = new QPushButton(QStringLiteral("关闭"), this);
    closeButton->setObjectName(QStringLiteral("close"));
    closeButton->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(connectButton);
    buttons->addWidget(cancelButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(busy);
    // Stretch factor 1 gives any extra height to the status area.
    layout->addWidget(statusArea, 1);
    layout->addLayout(buttons);

    poll_.setInterval(kPollMilliseconds);
    connect(&poll_, &QTimer::timeout, this, &NetworkDriveDialog::checkMount);
    connect(connectButton, &QPushButton::clicked, this, &NetworkDriveDialog::connectShare);
    connect(cancelButton, &QPushButton::clicked, this, &NetworkDriveDialog::cancelConnecting);
    // Runs this class's reject(), which cancels a pending mount before closing.
    connect(closeButton, &QPushButton::clicked, this, &NetworkDriveDialog::reject);
}

// A mounter still at work is cancelled and waited for (platform::NetworkMount's destructor).
NetworkDriveDialog::~NetworkDriveDialog() = default;

void NetworkDriveDialog::showModal(QWidget* owner, std::vector<std::string> mounterCommand) {
    NetworkDriveDialog dialog(owner, std::move(mounterCommand));
    dialog.exec();
}

void NetworkDriveDialog::connectShare() {
    // A second click while a mount is pending does nothing.
    if (isConnecting()) {
        return;
    }
    const QString typed = address->text().trimmed();
    const std::string addressBytes = typed.toStdString();
    // The address is checked for an embedded password before its scheme, so such an address is
    // wiped even when it is unsupported.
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

    std::string secret = password->text().toStdString();
    // The field is emptied before the mount starts, so every attempt, even a failed one, needs the
    // password typed again.
    password->clear();
    // Kept for the success message, since the address field is disabled but could be edited after
    // the attempt ends.
    connectingAddress_ = typed;
    // The mount owns the password from here and wipes it once the mounter has it.
    mount_ = std::make_unique<platform::NetworkMount>(
        mounterCommand_, addressBytes, user->text().toStdString(), std::move(secret));
    status->setText(QStringLiteral("正在连接……"));
    setConnecting(true);
    poll_.start();
}

void NetworkDriveDialog::cancelConnecting() {
    if (!isConnecting()) {
        return;
    }
    // Only asks the mounter to stop; checkMount still collects its outcome, normally as cancelled.
    mount_->cancel();
    // Prevents repeated cancel requests; setConnecting(false) leaves it disabled afterwards.
    cancelButton->setEnabled(false);
    status->setText(QStringLiteral("正在取消……"));
}

void NetworkDriveDialog::reject() {
    if (isConnecting()) {
        // The dialog stays open until checkMount sees the mounter end, then closes itself.
        closeWhenEnded_ = true;
        cancelConnecting();
        return;
    }
    QDialog::reject();
}

void NetworkDriveDialog::setConnecting(bool connecting) {
    busy->setVisible(connecting);
    connectButton->setEnabled(!connecting);
    cancelButton->setEnabled(connecting);
    address->setEnabled(!connecting);
    user->setEnabled(!connecting);
    password->setEnabled(!connecting);
    if (connecting) {
        cancelButton->setFocus();
    }
}

void NetworkDriveDialog::checkMount() {
    // The timer can still fire after the mount is gone; it simply stops.
    if (!mount_) {
        poll_.stop();
        return;
    }
    const std::optional<platform::MountOutcome> outcome = mount_->outcome();
    if (!outcome) {
        // The mounter is still working: try again on the next tick.
        return;
    }
    poll_.stop();
    // Dropping the mount ends the pending state before the controls are unlocked.
    mount_.reset();
    setConnecting(false);
    // Success is tested first, then cancellation; anything else shows the mounter's error text
    // under a failure line.
    if (outcome->connected) {
        status->setText(QStringLiteral("已连接：%1").arg(connectingAddress_));
    } else if (outcome->cancelled) {
        status->setText(QStringLiteral("已取消连接。"));
    } else {
        status->setText(
            QStringLiteral("连接失败：\n%1").arg(QString::fromStdString(outcome->errorText)));
    }
    connectButton->setFocus();
    // Emitted once for every attempt that ends, whether it connected, was cancelled or failed.
    Q_EMIT connectingEnded();
    if (closeWhenEnded_) {
        closeWhenEnded_ = false;
        // Calls the base reject directly, since the deferred close has already cancelled the
        // mount.
        QDialog::reject();
    }
}

}  // namespace ui::qt
