#include "ui/qt/about_window.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <utility>

#include "core/version_label.h"
#include "forms/about_form.h"
#include "forms/main_form.h"

namespace ui {

AboutWindow::AboutWindow(QWidget* owner, OpenWebsite opener)
    : QDialog(owner), opener_(std::move(opener)) {
    buildControls();
    load();
}

void AboutWindow::buildControls() {
    const FormWidgets built = buildForm(*this, forms::aboutForm());
    using C = forms::AboutControl;
    Frame1 = built.get<QFrame>(C::Frame1);
    Label3 = built.get<FormLabel>(C::Label3);
    Lbl_Title = {built.get<FormLabel>(C::Lbl_Title0), built.get<FormLabel>(C::Lbl_Title1)};
    buttonok = built.get<QPushButton>(C::buttonok);
    visitsite = built.get<FormLabel>(C::visitsite);
    Lbl_CopyRight = built.get<FormLabel>(C::Lbl_CopyRight);

    // Moves over the bare background switch the link's underline off, moves over the link switch
    // it on, and a press on the link opens the website.
    setMouseTracking(true);
    visitsite->setMouseTracking(true);
    visitsite->installEventFilter(this);

    // Closing by the button goes the same way as the close box: a close request, then the window
    // is hidden and its exec() returns.
    connect(buttonok, &QPushButton::clicked, this, &QWidget::close);
}

void AboutWindow::load() {
    Label3->setCaption(QString::fromStdString(core::ProgramVersionLabel(forms::kVersionCaption)));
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
