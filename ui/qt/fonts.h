#pragma once

#include <QFont>

namespace ui {

// Registers, once per process, the fonts that stand in for "宋体" (and its Latin name SimSun)
// where it is not installed: AR PL UMing CN, Noto Serif CJK SC, Noto Sans CJK SC, WenQuanYi Zen
// Hei, in this order of preference. Safe to call more than once.
void installFontSubstitutions();

// The default font of both windows: "宋体", 9 points, regular weight. Installs the substitutions.
QFont defaultWindowFont();

// The font of the banner titles: "宋体", 15 points, italic, regular weight.
QFont titleFont();

}  // namespace ui
