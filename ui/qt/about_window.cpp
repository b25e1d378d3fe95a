#include "ui/qt/about_window.h"

#include <QColor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>

#include <utility>

#include "core/version_label.h"
#include "filecase_version.h"
#include "ui/qt/fonts.h"
#include "ui/qt/hand_cursor.h"

namespace ui {

namespace {

// Positions and sizes are designed in twips, 15 to a device-independent pixel.
int px(int twips) {
    return qRound(twips / 15.0);
}

QRect twipsRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

// A colour written the way the design stores it: 0x00BBGGRR.
QColor bgr(unsigned value) {
    return QColor(static_cast<int>(value & 0xFFU), static_cast<int>((value >> 8) & 0xFFU),
                  static_cast<int>((value >> 16) & 0xFFU));
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

void setBackground(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// A label with a transparent background (it paints only its text) that takes the size of its
// caption; its left and top stay where they were designed.
QLabel* makeLabel(QWidget* container, const QString& name, const QString& caption,
                  const QRect& designed, int tabIndex) {
    auto* label = new QLabel(container);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAutoFillBackground(false);
    label->setProperty("tabIndex", tabIndex);
    label->setGeometry(designed);
    label->setText(caption);
    label->adjustSize();
    return label;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* owner, OpenWebsite opener)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      opener_(std::move(opener)) {
    buildControls();
    load();
}

void AboutWindow::buildControls() {
    setObjectName(QStringLiteral("aboutfrm"));
    setWindowTitle(QStringLiteral("关于"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(px(4590), px(2460));
    setFont(defaultWindowFont());
    setBackground(this, bgr(0x00FFFFFF));
    setSizeGripEnabled(false);
    // Moves over the bare background switch the link's underline off.
    setMouseTracking(true);

    // The banner: a grey band whose top lies 30 twips above the client area.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::NoFrame);
    Frame1->setFocusPolicy(Qt::NoFocus);
    Frame1->setProperty("tabIndex", 3);
    Frame1->setGeometry(twipsRect(0, -30, 4590, 855));
    setBackground(Frame1, bgr(0x00808080));

    const QString title = QStringLiteral("Orvanta文件名大小写转换工具");
    Label3 = makeLabel(Frame1, QStringLiteral("Label3"), QStringLiteral("版本："),
                       twipsRect(2655, 540, 540, 180), 6);
    setTextColour(Label3, bgr(0x00FFFFFF));
    Lbl_Title[0] =
        makeLabel(Frame1, QStringLiteral("Lbl_Title(0)"), title, twipsRect(195, 150, 3900, 300), 4);
    Lbl_Title[1] =
        makeLabel(Frame1, QStringLiteral("Lbl_Title(1)"), title, twipsRect(210, 135, 3900, 300), 5);
    setTextColour(Lbl_Title[0], bgr(0x0000FFFF));
    setTextColour(Lbl_Title[1], bgr(0x008080FF));
    for (QLabel* label : Lbl_Title) {
        label->setFont(titleFont());
        label->adjustSize();
    }

    buttonok = new QPushButton(QStringLiteral("确定"), this);
    buttonok->setObjectName(QStringLiteral("buttonok"));
    buttonok->setProperty("tabIndex", 0);
    buttonok->setGeometry(twipsRect(3165, 1800, 1125, 340));
    buttonok->setDefault(true);
    buttonok->setAutoDefault(true);
    buttonok->setFocusPolicy(Qt::StrongFocus);

    visitsite = makeLabel(this, QStringLiteral("visitsite"), makerWebsiteAddress(),
                          twipsRect(1245, 1245, 2145, 225), 2);
    QFont linkFont(QStringLiteral("Times New Roman"));
    linkFont.setPointSize(9);
    linkFont.setWeight(QFont::Normal);
    linkFont.setUnderline(false);
    visitsite->setFont(linkFont);
    visitsite->adjustSize();
    setTextColour(visitsite, bgr(0x00E00000));
    visitsite->setCursor(handCursor());
    visitsite->setToolTip(makerWebsiteToolTip());
    visitsite->setMouseTracking(true);
    visitsite->installEventFilter(this);

    Lbl_CopyRight =
        makeLabel(this, QStringLiteral("Lbl_CopyRight"),
                  QString::fromUtf8(filecase::kLegalCopyright), twipsRect(570, 960, 3690, 180), 1);

    // Stacking, bottom to top within each container: a later raise() lies above.
    Lbl_Title[1]->raise();
    Lbl_Title[0]->raise();
    Label3->raise();
    Lbl_CopyRight->raise();
    visitsite->raise();
    buttonok->raise();
    Frame1->raise();

    // Closing by the button goes the same way as the close box: a close request, then the window
    // is hidden and its exec() returns.
    connect(buttonok, &QPushButton::clicked, this, &QWidget::close);
    buttonok->setFocus();
}

void AboutWindow::load() {
    const QByteArray designed = Label3->text().toUtf8();
    Label3->setText(QString::fromStdString(core::ProgramVersionLabel(
        std::string_view(designed.constData(), static_cast<std::size_t>(designed.size())))));
    Label3->adjustSize();
}

void AboutWindow::showModal(QWidget* owner, OpenWebsite opener) {
    AboutWindow window(owner, std::move(opener));
    window.exec();
}

void AboutWindow::setLinkUnderlined(bool underlined) {
    if (visitsite->font().underline() == underlined) {
        return;
    }
    QFont font = visitsite->font();
    font.setUnderline(underlined);
    visitsite->setFont(font);
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == visitsite) {
        switch (event->type()) {
            case QEvent::MouseMove:
                setLinkUnderlined(true);
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // The site opens on the press of the left button, whatever the modifiers; a
                // double click is the second press of a pair and opens it again.
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && opener_) {
                    opener_();
                }
                return true;
            case QEvent::MouseButtonRelease:
                return true;
            default:
                break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AboutWindow::mouseMoveEvent(QMouseEvent* event) {
    // Only moves over the bare white background, not covered by any control, switch the underline
    // off; a move that a control passes up to the window leaves it as it is.
    if (childAt(event->position().toPoint()) == nullptr) {
        setLinkUnderlined(false);
    }
    QDialog::mouseMoveEvent(event);
}

void AboutWindow::keyPressEvent(QKeyEvent* event) {
    // The window has no cancel button, so Escape does not close it; Enter and the close box do.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace ui
