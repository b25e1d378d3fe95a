#pragma once

#include <QIcon>

namespace ui::qt {

// The program's icon (a sheet of paper with "Aa" on it) for the main window's title bar and the
// task bar, in 32 x 32 and 128 x 128 pixels: the same pictures as the Windows icon and the
// desktop icon of the installed program.
QIcon programIcon();

}  // namespace ui::qt
