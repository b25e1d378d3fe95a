#pragma once

#include <QLabel>
#include <QWidget>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "forms/form.h"

namespace ui {

// A label of the tables. An auto-size label takes the size of its caption in its font whenever
// the caption changes, keeping its left and top, so it grows to the right.
class FormLabel : public QLabel {
    Q_OBJECT

public:
    using QLabel::QLabel;

    void setAutoSize(bool autoSize);
    bool autoSize() const { return autoSize_; }

    // Sets the caption; only schedules a repaint.
    void setCaption(const QString& text);

private:
    bool autoSize_ = false;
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

// Builds `form` on `window`: the window's caption, border, client size, font, background,
// modality and placement, then every control by its kind with its geometry, caption, look,
// stacking, tab order, access keys and default button. Each widget's objectName is the control's
// name. The focus goes to the first control in tab order.
FormWidgets buildForm(QWidget& window, const forms::Window& form, const MakeControl& make = {});

}  // namespace ui
