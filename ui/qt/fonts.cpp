/*
 * Turns table fonts into QFonts, registering once per process the fallback families for the SimSun
 * face; toQFont registers them itself, so callers need no set-up call first.
 */
#include "ui/qt/fonts.h"

#include <QStringList>

namespace ui::qt {

void installFontSubstitutions() {
    // A function-local static runs the lambda only on the first call, so later calls add no
    // duplicate substitutions.
    static const bool installed = [] {
        const QStringList standIns = {
            QStringLiteral("AR PL UMing CN"), QStringLiteral("Noto Serif CJK SC"),
            QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Zen Hei")};
        QFont::insertSubstitutions(QStringLiteral("宋体"), standIns);
        QFont::insertSubstitutions(QStringLiteral("SimSun"), standIns);
        return true;
    }();
    // Only marks the flag as used.
    static_cast<void>(installed);
}

QFont toQFont(const forms::Font& font) {
    installFontSubstitutions();
    QFont qfont(QString::fromUtf8(font.face.data(), static_cast<qsizetype>(font.face.size())));
    qfont.setPointSize(font.points);
    qfont.setWeight(QFont::Normal);
    qfont.setItalic(font.italic);
    qfont.setUnderline(font.underline);
    return qfont;
}

}  // namespace ui::qt
