#include "ui/qt/form_builder.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include "ui/qt/file_list.h"
#include "ui/qt/fonts.h"
#include "ui/qt/hand_cursor.h"
#include "ui/qt/program_icon.h"
#include "ui/qt/twips.h"

namespace ui {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

void applyWindowSettings(QWidget& window, const forms::Window& form) {
    window.setObjectName(fromUtf8(form.name));
    window.setWindowTitle(fromUtf8(form.caption));
    // Title bar with caption and close box; a fixed single border adds the icon, the system menu
    // and the minimize box. Neither has a maximize box. A dialog with an owner stays out of the
    // task bar.
    const bool dialog = form.border == forms::Border::FixedDialog || !form.showInTaskbar;
    Qt::WindowFlags flags = (dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                            Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (form.border == forms::Border::FixedSingle) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint;
        window.setWindowIcon(programIcon());
    }
    window.setWindowFlags(flags);
    window.setWindowModality(form.modal ? Qt::ApplicationModal : Qt::NonModal);
    window.setFixedSize(twips::toPixels(form.clientWidth), twips::toPixels(form.clientHeight));
    if (form.font != nullptr) {
        window.setFont(toQFont(*form.font));
    }
    setColour(&window, QPalette::Window, twips::colour(form.background, window.palette()));
    window.setAutoFillBackground(true);
    switch (form.placement) {
        case forms::Placement::CentreScreen:
            if (const QScreen* screen = QGuiApplication::primaryScreen()) {
                const QRect available = screen->availableGeometry();
                window.move(available.center() - QPoint(window.width() / 2, window.height() / 2));
            }
            break;
        case forms::Placement::CentreOwner:
            // A dialog centres itself over its owner when it is shown.
            break;
    }
}

// The standard widget of a control's kind.
QWidget* makeStandard(const forms::Control& control, QWidget* container) {
    const QString caption = fromUtf8(control.caption);
    switch (control.kind) {
        case forms::ControlKind::Frame: {
            auto* frame = new QFrame(container);
            frame->setFrameShape(QFrame::NoFrame);
            frame->setAutoFillBackground(true);
            return frame;
        }
        case forms::ControlKind::ImageArea:
            return new QWidget(container);  // paints nothing
        case forms::ControlKind::Label: {
            auto* label = new FormLabel(caption, container);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case forms::ControlKind::CommandButton: {
            auto* button = new QPushButton(caption, container);
            button->setAutoDefault(control.defaultButton);
            button->setDefault(control.defaultButton);
            return button;
        }
        case forms::ControlKind::PictureBox: {
            auto* picture = new QWidget(container);
            picture->setAutoFillBackground(true);
            picture->setFocusPolicy(Qt::StrongFocus);
            return picture;
        }
        case forms::ControlKind::Shape:
            return new Shape(control.look, container);
        case forms::ControlKind::CheckBox:
            return new QCheckBox(caption, container);
        case forms::ControlKind::FileList:
            return new FileList(container);
        case forms::ControlKind::DriveList:
        case forms::ControlKind::FolderList:
            break;
    }
    throw std::logic_error("a drive or folder list needs the volumes it shows");
}

void applyLook(QWidget* widget, const forms::Control& control, const QPalette& windowPalette) {
    const forms::Look& look = control.look;
    if (control.kind == forms::ControlKind::Shape) {
        return;  // a shape paints its look itself
    }
    if (look.text) {
        setColour(widget, QPalette::WindowText, twips::colour(*look.text, windowPalette));
    }
    if (look.background) {
        setColour(widget, QPalette::Window, twips::colour(*look.background, windowPalette));
        widget->setAutoFillBackground(true);
    }
    if (look.font != nullptr) {
        widget->setFont(toQFont(*look.font));
    }
    if (look.cursor == forms::Cursor::Hand) {
        widget->setCursor(handCursor());
    }
    if (!look.toolTip.empty()) {
        widget->setToolTip(fromUtf8(look.toolTip));
    }
    if (auto* label = qobject_cast<FormLabel*>(widget)) {
        label->setAutoFillBackground(!look.transparent);
        // A label's text starts at its top.
        label->setAlignment(
            (look.alignment == forms::Alignment::Centre ? Qt::AlignHCenter : Qt::AlignLeft) |
            Qt::AlignTop);
        label->setAutoSize(look.autoSize);
    }
}

}  // namespace

void FormLabel::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
    if (autoSize_) {
        adjustSize();
    }
}

void FormLabel::setCaption(const QString& text) {
    if (this->text() == text) {
        return;
    }
    setText(text);
    if (autoSize_) {
        adjustSize();
    }
}

Shape::Shape(const forms::Look& look, QWidget* parent) : QWidget(parent), look_(look) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void Shape::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Raster operations only exist on the raster engine; a widget's painter is one, on the
    // backing store and on QWidget::grab()'s pixmap alike.
    if (look_.drawMode == forms::DrawMode::MergePenNot) {
        painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
    }
    if (look_.background) {
        painter.fillRect(rect(), twips::colour(*look_.background, palette()));
    }
    if (look_.borderPixels > 0) {
        QPen pen(look_.text ? twips::colour(*look_.text, palette()) : QColor(Qt::black));
        pen.setWidth(look_.borderPixels);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

FormWidgets buildForm(QWidget& window, const forms::Window& form, const MakeControl& make) {
    applyWindowSettings(window, form);

    const forms::Control* const first = form.controls.data();
    std::vector<QWidget*> widgets(form.controls.size(), nullptr);
    const auto widgetOf = [&](const forms::Control* control) {
        return widgets.at(static_cast<std::size_t>(control - first));
    };

    // A container comes before its controls in the table.
    for (const forms::Control& control : form.controls) {
        QWidget* container = &window;
        if (!control.container.empty()) {
            const forms::Control* row = forms::find(form, control.container);
            if (row == nullptr || widgetOf(row) == nullptr) {
                throw std::logic_error("a control's container is not built before it");
            }
            container = widgetOf(row);
        }
        QWidget* widget = make ? make(control, container) : nullptr;
        if (widget == nullptr) {
            widget = makeStandard(control, container);
        }
        widget->setObjectName(fromUtf8(control.name));
        widget->setGeometry(twips::rect(control));
        if (!forms::takesFocus(control.kind)) {
            widget->setFocusPolicy(Qt::NoFocus);
        }
        applyLook(widget, control, window.palette());
        widgets[static_cast<std::size_t>(&control - first)] = widget;
    }

    // Stacking: raising the rows from the last to the first leaves the first one on top.
    for (auto widget = widgets.rbegin(); widget != widgets.rend(); ++widget) {
        (*widget)->raise();
    }

    const std::vector<const forms::Control*> order = forms::tabOrder(form);
    for (std::size_t position = 1; position < order.size(); ++position) {
        QWidget::setTabOrder(widgetOf(order[position - 1]), widgetOf(order[position]));
    }

    // A label's access key moves the focus to the control it hands its key to; a button's is its
    // own, from its caption.
    for (const forms::Control& control : form.controls) {
        auto* label = qobject_cast<FormLabel*>(widgetOf(&control));
        if (label == nullptr || forms::accessKey(control.caption) == 0) {
            continue;
        }
        if (const forms::Control* target = forms::accessKeyTarget(form, control)) {
            label->setTextFormat(Qt::AutoText);
            label->setBuddy(widgetOf(target));
            // The ampersand is no longer shown: an auto-size label shrinks by its width.
            if (label->autoSize()) {
                label->adjustSize();
            }
        }
    }

    if (!order.empty()) {
        widgetOf(order.front())->setFocus(Qt::OtherFocusReason);
    }
    return FormWidgets(std::move(widgets));
}

}  // namespace ui
