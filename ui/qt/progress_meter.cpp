#include "ui/qt/progress_meter.h"

#include <QPainter>
#include <QTimerEvent>

#include "ui/qt/twips.h"

namespace ui {
namespace {

constexpr std::uint32_t kMeterColour = 0x00854612u;

// Inside Picture1, in twips: the bar and the outline at the top-left corner, the percentage 30
// twips lower across the full width.
constexpr int kMeterWidth = 2925;
constexpr int kMeterHeight = 240;

constexpr qint64 kFrameMilliseconds = 16;

}  // namespace

void ProgressBar::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // Raster operations only exist on the raster engine; a widget's painter is one, on the
    // backing store and on QWidget::grab()'s pixmap alike.
    painter.setCompositionMode(QPainter::RasterOp_SourceOrNotDestination);
    painter.fillRect(rect(), twips::colour(kMeterColour));
}

void ProgressBorder::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    QPen pen(Qt::black);
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

ProgressMeter::ProgressMeter(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture1"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);

    // Created bottom first, so each later child lies above the earlier ones.
    ProgBorder = new ProgressBorder(this);
    ProgBorder->setObjectName(QStringLiteral("ProgBorder"));
    ProgBorder->setGeometry(twips::rect(0, 0, kMeterWidth, kMeterHeight));
    ProgBorder->setAttribute(Qt::WA_TransparentForMouseEvents);

    Lbl_ProcNum = new QLabel(QStringLiteral("0%"), this);
    Lbl_ProcNum->setObjectName(QStringLiteral("Lbl_ProcNum"));
    Lbl_ProcNum->setGeometry(twips::rect(0, 30, kMeterWidth, 195));
    Lbl_ProcNum->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Lbl_ProcNum->setTextFormat(Qt::PlainText);
    QPalette captionPalette = Lbl_ProcNum->palette();
    captionPalette.setColor(QPalette::WindowText, twips::colour(kMeterColour));
    Lbl_ProcNum->setPalette(captionPalette);
    Lbl_ProcNum->setAttribute(Qt::WA_TransparentForMouseEvents);

    Progress1 = new ProgressBar(this);
    Progress1->setObjectName(QStringLiteral("Progress1"));
    Progress1->setAttribute(Qt::WA_TransparentForMouseEvents);
    barWidthTwips_ = static_cast<float>(kMeterWidth);
    Progress1->setGeometry(twips::rect(0, 0, kMeterWidth, kMeterHeight));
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
