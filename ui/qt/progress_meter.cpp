#include "ui/qt/progress_meter.h"

#include <QTimerEvent>

#include "ui/qt/twips.h"

namespace ui {
namespace {

constexpr qint64 kFrameMilliseconds = 16;

}  // namespace

ProgressMeter::ProgressMeter(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
}

void ProgressMeter::attach(QWidget* bar, QLabel* caption, QWidget* border) {
    Progress1 = bar;
    Lbl_ProcNum = caption;
    ProgBorder = border;
    // Presses on the meter's parts go to the container.
    Lbl_ProcNum->setAttribute(Qt::WA_TransparentForMouseEvents);
    barWidthTwips_ = static_cast<float>(twips::fromPixels(Progress1->width()));
}

void ProgressMeter::setBarWidthTwips(float widthTwips) {
    barWidthTwips_ = widthTwips;
    const int pixels = twips::toPixels(static_cast<double>(widthTwips));
    if (pixels != Progress1->width()) {
        paintAtMostOncePerFrame();
        Progress1->resize(pixels, Progress1->height());
    }
}

double ProgressMeter::borderWidthTwips() const {
    return static_cast<double>(twips::fromPixels(ProgBorder->width()));
}

void ProgressMeter::setCaption(const QString& text) {
    if (Lbl_ProcNum->text() != text) {
        paintAtMostOncePerFrame();
        Lbl_ProcNum->setText(text);
    }
}

void ProgressMeter::paintAtMostOncePerFrame() {
    if (frameTimer_.isActive()) {
        return;  // painting already waits for the next frame
    }
    if (sinceFrame_.isValid() && sinceFrame_.elapsed() < kFrameMilliseconds) {
        setUpdatesEnabled(false);
        frameTimer_.start(static_cast<int>(kFrameMilliseconds - sinceFrame_.elapsed()),
                          Qt::PreciseTimer, this);
        return;
    }
    sinceFrame_.start();
}

void ProgressMeter::timerEvent(QTimerEvent* event) {
    if (event->timerId() != frameTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    frameTimer_.stop();
    setUpdatesEnabled(true);  // one repaint of everything that changed meanwhile
    sinceFrame_.start();
}

}  // namespace ui
