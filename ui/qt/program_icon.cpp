#include "ui/qt/program_icon.h"

#include <QIconEngine>
#include <QPainter>

#include <memory>

namespace ui::qt {
namespace {

// The program's icon, read from its pictures only when something first draws it or asks for its
// sizes (the window system, when the window is shown): building the window does not decode them.
class ProgramIconEngine : public QIconEngine {
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    QIconEngine* clone() const override { return new ProgramIconEngine; }
    QString key() const override { return QStringLiteral("orvanta-program-icon"); }

private:
    const QIcon& icon() {
        if (!loaded_) {
            loaded_ = std::make_unique<QIcon>();
            for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
                loaded_->addFile(QStringLiteral(":/icons/orvanta-filecase-%1.png").arg(size),
                                 QSize(size, size));
            }
        }
        return *loaded_;
    }

    std::unique_ptr<QIcon> loaded_;
};

}  // namespace

QIcon programIcon() {
    return QIcon(new ProgramIconEngine);
}

}  // namespace ui::qt
