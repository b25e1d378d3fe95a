#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "platform/volumes.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

// Drive1: a drop-down list of the system's drives, each with the icon of its kind, its letter and
// its label (for a network drive without one, \\server\share). It shares the volumes with the
// folder list. It starts on the drive of the process's current folder.
class DriveList : public ComboBox {
public:
    // Sent to the parent when the current drive changed, by the user or by the program.
    static constexpr UINT kDriveChanged = WM_APP + 4;

    void create(HWND parent, int id, const RECT& bounds, HFONT font, int dpi,
                std::shared_ptr<platform::Volumes> volumes);

    // The current drive's text ("c: [SYSTEM]"), as the folder list's setDrive takes it.
    std::string driveText() const;
    // The current drive's root.
    std::string mountPoint() const;

    // Selects the drive that `folderPath` lies on; the parent hears of a change.
    void setDriveFromPath(const std::string& folderPath);
    // Enumerates the drives again; the current one stays when it is still there.
    void reread();
    // The user picked an entry (CBN_SELCHANGE): the parent hears of a change.
    void userChanged() { notifyIfChanged(); }

    // Sets the font and makes the closed box exactly `height` pixels high.
    void setFont(HFONT font, int height, int dpi);
    void draw(const DRAWITEMSTRUCT& item) const;
    int itemHeight() const { return itemHeight_; }

private:
    void populate(const std::string& keepMountPoint);
    void notifyIfChanged();

    std::shared_ptr<platform::Volumes> volumes_;
    std::string lastMountPoint_;
    int dpi_ = 96;
    int itemHeight_ = 16;
};

}  // namespace ui::win32
