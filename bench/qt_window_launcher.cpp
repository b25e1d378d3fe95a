// The smallest Qt Widgets programs that show a window: the baselines of the program's start-up.
// Linked with Qt Widgets, the Qt-free window tables and the font substitutions only. With a third
// argument "text" the window also shows one line of Chinese text; with "captions" it shows every
// caption of the main window's table (labels, buttons and the check box) where the table puts
// them, in the table's fonts with the program's substitutions (the percentage, as the program
// draws it, without anti-aliasing): what any window with the same captions pays for its fonts
// and glyphs, without the program's own work (lists, meter, banner).

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <map>
#include <string_view>

#include "bench/shown_probe.h"
#include "forms/main_form.h"
#include "ui/qt/fonts.h"

namespace {

QString fromView(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

int pixels(int twips) {
    return twips / 15;
}

// Every caption of the main window's table on `window`, in its container, at its place.
void showCaptions(QWidget& window) {
    const forms::Window& form = forms::mainForm();
    window.setFont(ui::qt::toQFont(*form.font));
    std::map<std::string_view, QWidget*> containers;
    for (const forms::Control& control : form.controls) {
        QWidget* container = control.container.empty() ? &window : containers.at(control.container);
        const QString caption = fromView(forms::displayedCaption(control.caption));
        QWidget* widget = nullptr;
        switch (control.kind) {
            case forms::ControlKind::Frame:
            case forms::ControlKind::PictureBox:
                widget = new QWidget(container);
                containers[control.name] = widget;
                break;
            case forms::ControlKind::Label:
                widget = new QLabel(caption, container);
                break;
            case forms::ControlKind::CommandButton:
                widget = new QPushButton(caption, container);
                break;
            case forms::ControlKind::CheckBox:
                widget = new QCheckBox(caption, container);
                break;
            default:
                continue;
        }
        widget->setGeometry(pixels(control.left), pixels(control.top), pixels(control.width),
                            pixels(control.height));
        if (control.look.font != nullptr) {
            widget->setFont(ui::qt::toQFont(*control.look.font));
        }
        if (control.name == "Lbl_ProcNum") {
            // The program draws the meter's percentage without anti-aliasing, so that its
            // pixels merge with the bar into whole colours: a font of its own.
            QFont font = widget->font();
            font.setStyleStrategy(QFont::NoAntialias);
            widget->setFont(font);
        }
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    const std::string_view mode = argc == 4 ? std::string_view(argv[3]) : std::string_view();
    const bool withText = mode == "text";
    const bool withCaptions = mode == "captions";
    if (!bench::prepareLauncher(withText || withCaptions ? 3 : argc, argv)) {
        return 2;
    }
    QApplication application(argc, argv);
    QWidget window;
    window.resize(387, 428);  // the main window's size
    if (withText) {
        auto* label = new QLabel(QString::fromUtf8("Orvanta文件名大小写转换工具"), &window);
        label->move(20, 10);
    } else if (withCaptions) {
        ui::qt::installFontSubstitutions();
        showCaptions(window);
    }
    bench::ShownProbe probe(window, argv[1]);
    window.show();
    return QApplication::exec();
}
