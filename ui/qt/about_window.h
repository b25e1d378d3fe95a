#pragma once

#include <QDialog>

#include <array>
#include <string>

#include "core/about_window_presenter.h"
#include "core/about_window_view.h"
#include "ui/qt/form_builder.h"
#include "ui/qt/link_label.h"
#include "ui/qt/maker_website.h"

class QFrame;
class QLabel;
class QPushButton;

namespace ui::qt {

// The about window `aboutfrm`: the program's title twice on a grey banner, its version, the
// maker's copyright notice, a link label with the maker's website address and the button "确定".
//
// It is built from its table (forms::aboutForm()) afresh for every opening, with a presenter of its
// own that holds the window's procedures (core::AboutWindowPresenter: the load handler appends the
// version to `Label3` once), and discarded when it closes. It is that presenter's passive view:
// each native event is one call of it. The website is opened through the injected opener, so
// tests can record presses instead of starting a browser.
class AboutWindow : public QDialog, public core::AboutWindowView {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* owner, OpenWebsite opener = defaultWebsiteOpener());

    // Builds the window, shows it modally over `owner` and returns only after it has closed.
    // The handler of the main window's about button calls this.
    static void showModal(QWidget* owner, OpenWebsite opener = defaultWebsiteOpener());

    // The controls, named as in the window's table and bound to its rows by position
    // (forms::AboutControl); each name is also the objectName.
    QFrame* Frame1 = nullptr;
    FormLabel* Label3 = nullptr;
    std::array<FormLabel*, 2> Lbl_Title{};
    QPushButton* buttonok = nullptr;
    LinkLabel* visitsite = nullptr;
    FormLabel* Lbl_CopyRight = nullptr;

    // core::AboutWindowView
    void setVersionCaption(const std::string& text) override;
    void setLinkUnderlined(bool underlined) override;
    void openMakerWebsite() override;
    void closeWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();

    OpenWebsite opener_;
    core::AboutWindowPresenter presenter_;
    bool closing_ = false;  // a close is under way: the handler has been told of it
};

}  // namespace ui::qt
