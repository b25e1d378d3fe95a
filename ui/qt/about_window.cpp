#include "ui/qt/about_window.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <utility>

#include "forms/about_form.h"
#include "ui/qt/mouse_buttons.h"

namespace ui::qt {

AboutWindow::AboutWindow(QWidget* owner, OpenWebsite opener)
    : QDialog(owner), opener_(std::move(opener)), presenter_(*this) {
    buildControls();
    presenter_.load();
}

void AboutWindow::buildControls() {
    using C = forms::AboutControl;
    // The website's address is a link label, which assistive technology can also press.
    const forms::Control& linkRow =
        forms::aboutForm().controls[static_cast<std::size_t>(C::visitsite)];
    const auto make = [&linkRow](const forms::Control& control, QWidget* container) -> QWidget* {
        if (&control != &linkRow) {
            return nullptr;
        }
        auto* link =
            new LinkLabel(QString::fromUtf8(control.caption.data(),
                                            static_cast<qsizetype>(control.caption.size())),
                          container);
        link->setTextFormat(Qt::PlainText);
        return link;
    };
    const FormWidgets built = buildForm(*this, forms::aboutForm(), make);
    Frame1 = built.get<QFrame>(C::Frame1);
    Label3 = built.get<FormLabel>(C::Label3);
    Lbl_Title = {built.get<FormLabel>(C::Lbl_Title0), built.get<FormLabel>(C::Lbl_Title1)};
    buttonok = built.get<QPushButton>(C::buttonok);
    visitsite = built.get<LinkLabel>(C::visitsite);
    Lbl_CopyRight = built.get<FormLabel>(C::Lbl_CopyRight);

    // Moves over the bare background switch the link's underline off, moves over the link switch
    // it on, and a press on the link opens the website.
    setMouseTracking(true);
    visitsite->setMouseTracking(true);
    visitsite->installEventFilter(this);

    connect(buttonok, &QPushButton::clicked, this, [this] { presenter_.okClicked(); });
    connect(visitsite, &LinkLabel::jumpRequested, this,
            [this] { presenter_.linkPressed(core::MouseButton::Left); });
}

void AboutWindow::showModal(QWidget* owner, OpenWebsite opener) {
    AboutWindow window(owner, std::move(opener));
    window.exec();
}

void AboutWindow::setVersionCaption(const std::string& text) {
    Label3->setCaption(QString::fromStdString(text));
}

void AboutWindow::openMakerWebsite() {
    if (opener_) {
        opener_();
    }
}

void AboutWindow::closeWindow() {
    // A close request, then the window is hidden and its exec() returns.
    if (closing_) {
        return;
    }
    closing_ = true;
    close();
    closing_ = false;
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
                presenter_.mouseMovedOverLink();
                return true;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                // A double click is the second press of a pair: a press again.
                presenter_.linkPressed(mouseButtonOf(static_cast<QMouseEvent*>(event)->button()));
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
        presenter_.mouseMovedOverBackground();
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

void AboutWindow::closeEvent(QCloseEvent* event) {
    // The close box closes the window as "确定" does, through the same handler; a close that the
    // handler itself asked for passes straight on.
    if (!closing_) {
        closing_ = true;
        presenter_.okClicked();
        closing_ = false;
    }
    QDialog::closeEvent(event);
}

}  // namespace ui::qt
