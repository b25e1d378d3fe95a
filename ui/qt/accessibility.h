#pragma once

namespace ui::qt {

// Registers with Qt the accessible interfaces of the widgets that paint themselves (the file
// list, the meter, the links) and of the drive list, which needs a name of its own, so that screen
// readers read them as a list of files, a progress bar and links. Safe to call more than once; the
// form builder calls it before it builds.
void installAccessibleInterfaces();

}  // namespace ui::qt
