#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QLabel>
#include <QWidget>

namespace ui::qt {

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
    // twips starts as its built width. The percentage is drawn without anti-aliasing, so every
    // pixel of its text is the fill colour beside the bar and pure white under it.
    void attach(QWidget* bar, QLabel* caption, QWidget* border);

    // The bar's width in twips, as the progress arithmetic gives it (0 to ProgBorder's width).
    // The widget's width is the nearest whole pixel.
    void setBarWidthTwips(float widthTwips);
    float barWidthTwips() const { return barWidthTwips_; }

    // ProgBorder's width in twips: the meter's full width.
    double borderWidthTwips() const;

    // The percentage's text ("37%"); a change is announced to assistive technology.
    void setCaption(const QString& text);
    QString caption() const;
    // The whole percentage the caption shows, 0 to 100.
    int percentage() const;

    // Whether a change waits to be painted.
    bool paintPending() const { return frameTimer_.isActive(); }

    // Paints the changes that wait, if a frame has passed since the last paint. A run's yield
    // calls this before each round of the event loop, so that the paint does not depend on when
    // the frame timer is dispatched.
    void paintIfDue();

    QWidget* Progress1 = nullptr;
    QLabel* Lbl_ProcNum = nullptr;
    QWidget* ProgBorder = nullptr;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // Painting is coalesced by the time since the meter last painted: a change holds painting
    // back until a frame (16 ms) has passed since that paint, then the next round of the event
    // loop paints everything that changed meanwhile at once. A run whose renames are fast changes
    // the meter many times a frame and paints once per frame; a run whose renames are slow paints
    // at the first yield after every file.
    void holdPaintingForFrame();
    void paintHeldChanges();

    float barWidthTwips_ = 0.0f;
    QBasicTimer frameTimer_;
    QElapsedTimer sincePaint_;
};

}  // namespace ui::qt
