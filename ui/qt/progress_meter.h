#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

namespace ui {

// Progress1: the meter's bar, a rectangle without border line filled with &H00854612& and drawn
// with pen OR NOT destination (draw mode 14): every pixel it covers becomes the fill colour OR the
// inverse of what lies beneath. Over the percentage, whose text has the fill colour, that gives
// white; over the button-face background it gives nearly the fill colour.
class ProgressBar : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// ProgBorder: a 1-pixel black rectangle outline, not filled, drawn over what lies beneath.
class ProgressBorder : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Picture1: the borderless container of the meter, in the button-face colour, holding from top to
// bottom of the stack Progress1, Lbl_ProcNum (the percentage, centred, transparent) and ProgBorder.
// Its inner coordinates are twips from its top-left corner. It can take the focus, as the
// container always could; it does nothing with it.
class ProgressMeter : public QWidget {
    Q_OBJECT

public:
    explicit ProgressMeter(QWidget* parent = nullptr);

    // The bar's width in twips, as the progress arithmetic gives it (0 to ProgBorder's width).
    // The widget's width is the nearest whole pixel.
    void setBarWidthTwips(float widthTwips);
    float barWidthTwips() const { return barWidthTwips_; }

    // ProgBorder's width in twips: the meter's full width.
    double borderWidthTwips() const;

    void setCaption(const QString& text);

    ProgressBar* Progress1 = nullptr;
    QLabel* Lbl_ProcNum = nullptr;
    ProgressBorder* ProgBorder = nullptr;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // A run changes the meter after every entry, and its yield runs the event loop about once a
    // millisecond; painting is held back so that the meter paints at most once per frame. The
    // bar's width and the caption change at once; only their painting waits.
    void paintAtMostOncePerFrame();

    float barWidthTwips_ = 0.0f;
    QBasicTimer frameTimer_;
    QElapsedTimer sinceFrame_;
};

}  // namespace ui
