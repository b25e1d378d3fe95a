#include "ui/qt/fonts.h"

#include <QStringList>

namespace ui {

namespace {

QString songTi() {
    return QStringLiteral("宋体");
}

}  // namespace

void installFontSubstitutions() {
    static const bool installed = [] {
        const QStringList standIns = {
            QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
            QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
        QFont::insertSubstitutions(songTi(), standIns);
        QFont::insertSubstitutions(QStringLiteral("SimSun"), standIns);
        return true;
    }();
    static_cast<void>(installed);
}

QFont defaultWindowFont() {
    installFontSubstitutions();
    QFont font(songTi());
    font.setPointSize(9);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

QFont titleFont() {
    QFont font = defaultWindowFont();
    font.setPointSize(15);
    font.setItalic(true);
    return font;
}

}  // namespace ui
