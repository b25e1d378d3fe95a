#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

namespace ui {

// Picture1: the borderless container of the meter, holding from top to bottom of the stack
// Progress1 (the bar, drawn with pen OR NOT destination, so the percentage under it comes out
// white), Lbl_ProcNum (the percentage) and ProgBorder (the outline). The form builder makes the
// three from the window's table and hands them over with attach(). It can take the focus, as the
// container always could; it does nothing with it.
class ProgressMeter : public QWidget {
    Q_OBJECT

public:
    explicit ProgressMeter(QWidget* parent = nullptr);

    // The bar, the percentage and the outline, built inside this container. The bar's width in
    // twips starts as its built width.
    void attach(QWidget* bar, QLabel* caption, QWidget* border);

    // The bar's width in twips, as the progress arithmetic gives it (0 to ProgBorder's width).
    // The widget's width is the nearest whole pixel.
    void setBarWidthTwips(float widthTwips);
    float barWidthTwips() const { return barWidthTwips_; }

    // ProgBorder's width in twips: the meter's full width.
    double borderWidthTwips() const;

    void setCaption(const QString& text);

    QWidget* Progress1 = nullptr;
    QLabel* Lbl_ProcNum = nullptr;
    QWidget* ProgBorder = nullptr;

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
