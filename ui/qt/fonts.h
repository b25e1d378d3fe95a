#pragma once

#include <QFont>

#include "forms/form.h"

namespace ui::qt {

// Registers, once per process, the fonts that stand in for "宋体" (and its Latin name SimSun)
// where it is not installed: AR PL UMing CN, Noto Serif CJK SC, Noto Sans CJK SC, WenQuanYi Zen
// Hei, in this order of preference. Safe to call more than once.
void installFontSubstitutions();

// A font of the tables, regular weight. Installs the substitutions.
QFont toQFont(const forms::Font& font);

}  // namespace ui::qt
