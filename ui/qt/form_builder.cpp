#include "ui/qt/form_builder.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <limits>
#include <utility>

#include "forms/colour_scheme.h"
#include "ui/qt/accessibility.h"
#include "ui/qt/desktop_colours.h"
#include "ui/qt/file_list.h"
#include "ui/qt/fonts.h"
#include "ui/qt/hand_cursor.h"
#include "ui/qt/program_icon.h"
#include "ui/qt/twips.h"

namespace ui::qt {
namespace {

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// Keeps a window centred on its screen, its frame included, until the window manager's frame is
// known: the frame's margins exist only once the window manager has framed the shown window, so
// the window is centred first as if it had none and once more when it has one. It is removed
// after that, so a window the user moved stays where it was put.
class ScreenCentring : public QObject {
public:
    explicit ScreenCentring(QWidget& window) : QObject(&window), window_(window) {
        window_.installEventFilter(this);
        centre(QMargins());
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_ &&
            (event->type() == QEvent::Move || event->type() == QEvent::Resize ||
             event->type() == QEvent::Show)) {
            const QRect frame = window_.frameGeometry();
            const QRect client = window_.geometry();
            if (frame != client) {
                window_.removeEventFilter(this);
                centre(QMargins(client.left() - frame.left(), client.top() - frame.top(),
                                frame.right() - client.right(), frame.bottom() - client.bottom()));
                deleteLater();
            }
        }
        return false;
    }

private:
    void centre(const QMargins& frame) {
        const QScreen* screen = window_.screen();
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen != nullptr) {
            const QPoint corner =
                centredFramePosition(screen->availableGeometry(), window_.size(), frame);
            if (corner != window_.pos()) {
                window_.move(corner);
            }
        }
    }

    QWidget& window_;
};

// The colours a window is drawn in: the desktop's scheme, and the light one it was designed on
// for the colours that a fixed partner fixes (forms/colour_scheme.h).
struct Schemes {
    forms::SystemColours desktop;
    forms::SystemColours light;
};

void applyWindowSettings(QWidget& window, const forms::Window& form, const Schemes& schemes) {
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
    } else {
        // A window without an icon of its own would show its owner's.
        window.setWindowIcon(QIcon());
    }
    window.setWindowFlags(flags);
    window.setWindowModality(form.modal ? Qt::ApplicationModal : Qt::NonModal);
    window.setFixedSize(twips::toPixels(form.clientWidth), twips::toPixels(form.clientHeight));
    if (form.font != nullptr) {
        window.setFont(toQFont(*form.font));
    }
    setColour(&window, QPalette::Window,
              toQColor(forms::backgroundColour(form, nullptr, schemes.desktop, schemes.light)));
    window.setAutoFillBackground(true);
    switch (form.placement) {
        case forms::Placement::CentreScreen:
            new ScreenCentring(window);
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
            auto* button = new FormButton(caption, container);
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

void applyLook(QWidget* widget, const forms::Window& form, const forms::Control& control,
               const Schemes& schemes) {
    const forms::Look& look = control.look;
    if (control.kind == forms::ControlKind::Shape) {
        return;  // a shape paints its look itself
    }
    if (control.kind == forms::ControlKind::Label) {
        // A label's text and what it stands on are chosen together, so they always contrast.
        const forms::TextColours colours =
            forms::textColours(form, control, schemes.desktop, schemes.light);
        setColour(widget, QPalette::WindowText, toQColor(colours.text));
        if (!look.transparent) {
            setColour(widget, QPalette::Window, toQColor(colours.background));
        }
    } else if (look.background) {
        // A container takes the background its texts need.
        setColour(
            widget, QPalette::Window,
            toQColor(forms::backgroundColour(form, &control, schemes.desktop, schemes.light)));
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

// The size, in points and a whole number of half points below the label's own, at which to
// measure `label` first when its text must end before `room`. Measuring a label in a size of its
// font loads that size (glyph outlines, metrics), a few milliseconds for a CJK font; so the text is
// measured in the window's font, which is loaded already, and scaled to the label's size: the
// largest size whose scaled text ends before `room` is the one to try. A slanted font reaches
// beyond its line by about a quarter of its ascent.
double firstSizeToTry(const FormLabel& label, int room, double smallest) {
    const QFont& font = label.font();
    const double points = font.pointSizeF();
    const QFont& reference = label.window()->font();
    if (reference.family() != font.family() || reference.pointSizeF() <= 0 || points <= 0) {
        return points;
    }
    const QFontMetricsF metrics(reference);
    const double perPoint = metrics.horizontalAdvance(label.shownText()) / reference.pointSizeF();
    const double overhangPerPoint =
        font.italic() ? metrics.ascent() / 4 / reference.pointSizeF() : 0;
    const int left = label.contentsMargins().left();
    double size = points;
    while (size > smallest && left + (perPoint + overhangPerPoint) * size > room) {
        size -= 0.5;
    }
    return size;
}

// The substitute fonts are wider than the one the tables were drawn for, so an auto-size label
// can grow into the next label to its right (the banner's title into the version label). Such a
// label's font is made smaller, half a point at a time, until its text ends before that label;
// labels that show the same caption in the same font (the title and its coloured rim) all take
// the smallest size any of them needs, so they still lie one over the other. Then every auto-size
// label takes the size of its caption.
void fitLabelsBeforeTheirNeighbours(const std::vector<QWidget*>& widgets) {
    std::vector<FormLabel*> labels;
    for (QWidget* widget : widgets) {
        if (auto* label = qobject_cast<FormLabel*>(widget)) {
            labels.push_back(label);
        }
    }
    const auto roomOf = [&labels](const FormLabel* label) {
        int room = std::numeric_limits<int>::max();
        for (const FormLabel* other : labels) {
            const bool sameRow = other->y() < label->y() + label->height() &&
                                 label->y() < other->y() + other->height();
            if (other != label && other->parentWidget() == label->parentWidget() && sameRow &&
                other->x() > label->x() && other->text() != label->text()) {
                // Touching is not overlapping: a label may end where the next one starts, as
                // "选择文件数：" ends where the count after it begins.
                room = std::min(room, other->x() - label->x());
            }
        }
        return room;
    };
    constexpr double kSmallestPoints = 6.0;
    std::vector<std::pair<FormLabel*, double>> fitted;
    for (FormLabel* label : labels) {
        if (!label->autoSize()) {
            continue;
        }
        const int room = roomOf(label);
        QFont font = label->font();
        double points = font.pointSizeF();
        if (room != std::numeric_limits<int>::max()) {
            const double first = firstSizeToTry(*label, room, kSmallestPoints);
            if (first != points) {
                points = first;
                font.setPointSizeF(points);
            }
            const auto ends = [&] {
                label->setFont(font);
                return label->contentsMargins().left() + label->textExtent().right() + 1;
            };
            while (ends() > room && points > kSmallestPoints) {
                points -= 0.5;
                font.setPointSizeF(points);
            }
        }
        fitted.emplace_back(label, points);
    }
    for (auto& [label, points] : fitted) {
        for (const auto& [other, otherPoints] : fitted) {
            if (other->text() == label->text() &&
                other->font().family() == label->font().family()) {
                points = std::min(points, otherPoints);
            }
        }
    }
    for (const auto& [label, points] : fitted) {
        if (label->font().pointSizeF() != points) {
            QFont font = label->font();
            font.setPointSizeF(points);
            label->setFont(font);
        }
        label->adjustSize();
    }
}

}  // namespace

void FormLabel::setAutoSize(bool autoSize) {
    autoSize_ = autoSize;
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

QString FormLabel::shownText() const {
    return buddy() != nullptr
               ? QString::fromStdString(forms::displayedCaption(text().toStdString()))
               : text();
}

QRect FormLabel::textExtent() const {
    const QFontMetrics metrics(font());
    const QString shown = shownText();
    QRect extent(0, 0, metrics.horizontalAdvance(shown), metrics.height());
    if (shown.isEmpty()) {
        return extent;
    }
    if (font().italic()) {
        // A slanted line reaches beyond its advance by the overhang the font gives it as a whole.
        return extent.united(metrics.boundingRect(shown).translated(0, metrics.ascent()));
    }
    // Upright text reaches beyond the line only by the bearings of its first and last characters:
    // measuring those two alone spares loading every glyph's outline at start-up.
    const qsizetype firstLength = shown.at(0).isHighSurrogate() && shown.size() >= 2 ? 2 : 1;
    const qsizetype lastStart =
        shown.size() >= 2 && shown.back().isLowSurrogate() ? shown.size() - 2 : shown.size() - 1;
    extent |= metrics.boundingRect(shown.left(firstLength)).translated(0, metrics.ascent());
    extent |= metrics.boundingRect(shown.mid(lastStart))
                  .translated(metrics.horizontalAdvance(shown.left(lastStart)), metrics.ascent());
    return extent;
}

QSize FormLabel::sizeHint() const {
    QSize size = QLabel::sizeHint();
    const QMargins margins = contentsMargins();
    const QRect extent = textExtent();
    size = size.expandedTo(QSize(margins.left() + extent.right() + 1 + margins.right(),
                                 margins.top() + extent.bottom() + 1 + margins.bottom()));
    if (buddy() != nullptr && forms::accessKey(text().toStdString()) != 0) {
        const QFontMetrics metrics(font());
        const int underlineBottom =
            metrics.ascent() + metrics.underlinePos() + 2 * metrics.lineWidth();
        size.setHeight(std::max(size.height(), margins.top() + underlineBottom + margins.bottom()));
    }
    return size;
}

void FormButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && !autoDefault() &&
        !isDefault()) {
        // One press per key press: a held key does not press the button again and again.
        if (!event->isAutoRepeat()) {
            click();
        }
        event->accept();
        return;
    }
    QPushButton::keyPressEvent(event);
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

QPoint centredFramePosition(const QRect& available, const QSize& client, const QMargins& frame) {
    const QSize whole = client.grownBy(frame);
    return available.topLeft() + QPoint((available.width() - whole.width()) / 2,
                                        (available.height() - whole.height()) / 2);
}

FormWidgets buildForm(QWidget& window, const forms::Window& form, const MakeControl& make) {
    installAccessibleInterfaces();
    const Schemes schemes{systemColoursOf(window.palette()), lightColours()};
    applyWindowSettings(window, form, schemes);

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
        applyLook(widget, form, control, schemes);
        if (const std::string name = forms::accessibleName(form, control); !name.empty()) {
            widget->setAccessibleName(QString::fromStdString(name));
        }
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
        }
    }

    fitLabelsBeforeTheirNeighbours(widgets);

    if (!order.empty()) {
        widgetOf(order.front())->setFocus(Qt::OtherFocusReason);
    }
    return FormWidgets(std::move(widgets));
}

}  // namespace ui::qt
