#pragma once

class QApplication;

namespace ui::qt {

// Makes the application speak and look as the program's windows do, before any window is built:
// the font substitutions for "宋体", the window font as every dialog's font (message boxes
// included), and Qt's own Chinese translations, so that the standard buttons of Qt's dialogs
// read "确定", "取消" and so on. Without the translations installed (qt6-translations-l10n) Qt's
// English texts stay. Safe to call more than once.
void prepareApplication(QApplication& application);

}  // namespace ui::qt
