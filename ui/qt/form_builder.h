#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "forms/form.h"

namespace ui::qt {

// A label of the tables. An auto-size label takes the size of its caption in its font whenever
// the caption changes, keeping its left and top, so it grows to the right.
class FormLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    // Whether the label follows its caption's size. The form builder sizes every auto-size label
    // once the whole window is built (its fonts fitted); after that, every new caption resizes it.
    void setAutoSize(bool autoSize);
    bool autoSize() const { return autoSize_; }

    // Sets the caption; only schedules a repaint.
    void setCaption(const QString& text);

    // The caption as shown: without the access key's marking when the label hands its key on.
    QString shownText() const;
    // Where the shown caption may paint, from the top-left of the text: the line, and the glyphs'
    // own extent (an italic's overhang, bearings) where they reach beyond it.
    QRect textExtent() const;

    // The caption's size in the label's font, everything it paints included. With an access key
    // it reaches down to the bottom of the letter's underline, which lies below the font's
    // descent in some fonts: an auto-size label that ended at the descent would cut it off.
    QSize sizeHint() const override;

private:
    bool autoSize_ = false;
};

// A command button of the tables. Space presses it while it has the focus, as every button; so
// do Return and Enter, as a desktop user expects of the focused button. A default button (the
// about window's) is also pressed by Enter wherever the focus is, which QPushButton does.
class FormButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A shape of the tables: a rectangle, filled with its background colour and outlined with its
// text colour when it has a border line, each drawn with the shape's raster mode. With pen OR NOT
// destination (MergePenNot) every pixel becomes the colour OR the inverse of what lies beneath.
// A shape takes no mouse events.
class Shape : public QWidget {
    Q_OBJECT

public:
    Shape(const forms::Look& look, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    forms::Look look_;
};

// Makes the widget of a control whose kind needs more than the table gives (a list over the
// system's volumes, a widget with handlers of its own), or returns nullptr to let the builder make
// the standard widget of the kind. Drive and folder lists have no standard widget: a table with
// them needs a `make` that makes them.
using MakeControl = std::function<QWidget*(const forms::Control& control, QWidget* container)>;

// The widgets built for a window's table, one per row, in table order.
class FormWidgets {
public:
    explicit FormWidgets(std::vector<QWidget*> widgets) : widgets_(std::move(widgets)) {}

    // The widget of the row at `row` (a forms::MainControl or forms::AboutControl), as the type
    // that was built for it; a type that was not built there is a programming error.
    template <class Widget, class Row>
    Widget* get(Row row) const {
        auto* widget = qobject_cast<Widget*>(widgets_.at(static_cast<std::size_t>(row)));
        if (widget == nullptr) {
            throw std::logic_error("a form's control has another widget type");
        }
        return widget;
    }

    const std::vector<QWidget*>& all() const { return widgets_; }

private:
    std::vector<QWidget*> widgets_;
};

// Where a window's frame goes so that the whole window, frame included, is centred on
// `available`: the top-left corner of the frame around a client area of `client` with the
// window manager's `frame` margins. Qt places a top-level window by its frame's corner.
QPoint centredFramePosition(const QRect& available, const QSize& client, const QMargins& frame);

// Builds `form` on `window`: the window's caption, border, client size, font, background,
// modality and placement, then every control by its kind with its geometry, caption, look,
// stacking, tab order, access keys and default button. Each widget's objectName is the control's
// name. The focus goes to the first control in tab order.
FormWidgets buildForm(QWidget& window, const forms::Window& form, const MakeControl& make = {});

}  // namespace ui::qt
