#pragma once

#include <QCursor>

namespace ui::qt {

// The pointing-hand cursor of the links (the main window's banner and the about window's
// website label): 32 x 32, black outline, white inside, transparent elsewhere, the index finger
// pointing straight up with its tip on row 0 at columns 5 and 6, hot spot (5, 0). It is built
// from the pixels of the program's Windows cursor file (compiled into the resources), so both
// systems show the very same hand.
QCursor handCursor();

}  // namespace ui::qt
