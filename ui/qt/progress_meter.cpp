#include "ui/qt/progress_meter.h"

#include <QAccessible>
#include <QTimerEvent>

#include <algorithm>

#include "ui/qt/twips.h"

namespace ui::qt {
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
    // Only whole pixels of the fill colour, as the platform's label draws under this raster
    // mode: an anti-aliased edge, mixed with the background and then merged with the bar, would
    // come out neither white nor the fill colour.
    QFont font = Lbl_ProcNum->font();
    font.setStyleStrategy(QFont::NoAntialias);
    Lbl_ProcNum->setFont(font);
    barWidthTwips_ = static_cast<float>(twips::fromPixels(Progress1->width()));
}

void ProgressMeter::setBarWidthTwips(float widthTwips) {
    barWidthTwips_ = widthTwips;
    const int pixels = twips::toPixels(static_cast<double>(widthTwips));
    if (pixels != Progress1->width()) {
        holdPaintingForFrame();
        Progress1->resize(pixels, Progress1->height());
    }
}

double ProgressMeter::borderWidthTwips() const {
    return static_cast<double>(twips::fromPixels(ProgBorder->width()));
}

void ProgressMeter::setCaption(const QString& text) {
    if (Lbl_ProcNum->text() != text) {
        holdPaintingForFrame();
        Lbl_ProcNum->setText(text);
        QAccessibleValueChangeEvent valueChange(this, percentage());
        QAccessible::updateAccessibility(&valueChange);
        QAccessibleEvent captionChange(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&captionChange);
    }
}

QString ProgressMeter::caption() const {
    return Lbl_ProcNum->text();
}

int ProgressMeter::percentage() const {
    // The digits before "%": the number the user reads, whatever arithmetic gave it.
    const QString text = caption();
    int value = 0;
    for (const QChar c : text) {
        if (!c.isDigit()) {
            break;
        }
        value = value * 10 + c.digitValue();
    }
    return std::clamp(value, 0, 100);
}

void ProgressMeter::holdPaintingForFrame() {
    if (frameTimer_.isActive()) {
        return;  // painting already waits; it will show this change too
    }
    if (!isVisible()) {
        return;  // nothing is painted before the window shows; then it paints as it stands
    }
    const qint64 sincePaint = sincePaint_.isValid() ? sincePaint_.elapsed() : kFrameMilliseconds;
    // Each part is held on its own: re-enabling the container would ask for a paint of it and
    // then one of every part, which paints the percentage twice.
    for (QWidget* part : {Progress1, static_cast<QWidget*>(Lbl_ProcNum), ProgBorder}) {
        part->setUpdatesEnabled(false);
    }
    // Zero when a frame has passed: the timer then fires in the next round of the event loop.
    frameTimer_.start(static_cast<int>(std::max<qint64>(0, kFrameMilliseconds - sincePaint)),
                      Qt::PreciseTimer, this);
}

void ProgressMeter::timerEvent(QTimerEvent* event) {
    if (event->timerId() != frameTimer_.timerId()) {
        QWidget::timerEvent(event);
        return;
    }
    paintHeldChanges();
}

void ProgressMeter::paintIfDue() {
    if (frameTimer_.isActive() &&
        (!sincePaint_.isValid() || sincePaint_.elapsed() >= kFrameMilliseconds)) {
        paintHeldChanges();
    }
}

void ProgressMeter::paintHeldChanges() {
    frameTimer_.stop();
    for (QWidget* part : {Progress1, static_cast<QWidget*>(Lbl_ProcNum), ProgBorder}) {
        part->setUpdatesEnabled(true);
    }
    // Paint now rather than at the next round of the event loop: in a slow run that round comes
    // only after the next file's rename.
    repaint();
    sincePaint_.start();
}

}  // namespace ui::qt
