#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/volumes.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

// Drive1: a drop-down list of the drives of the shared volumes, each with the icon of its kind,
// its letter and its label (for a network drive without one, \\server\share). Its entries follow
// the volumes' drives one to one. Only a choice of the user is a change the parent hears of
// (userChanged); the program's own selections tell whether they changed the drive.
class DriveList : public ComboBox {
public:
    void create(HWND parent, int id, const RECT& bounds, HFONT font, int dpi,
                std::shared_ptr<platform::Volumes> volumes);

    // The current drive's text, as platform::Volumes::driveText gives it.
    std::string driveText() const;
    // The current drive's root.
    std::string mountPoint() const;
    // A drive's text as its entry shows it (letter and label), as a screen reader reads it.
    std::optional<std::wstring> shownName(long index) const;
    // The list that drops down, whose entries a screen reader walks.
    HWND droppedList() const;

    // Selects the drive that `folderPath` lies on. Tells whether the current drive changed.
    bool selectDriveOf(const std::string& folderPath);
    // Lists the volumes' drives again (the volumes are not asked to read them anew); the current
    // one stays when it is still there. Tells whether the current drive changed.
    bool repopulate();
    // The user picked an entry (CBN_SELCHANGE): whether it is another drive than before.
    bool userChanged() { return takeChange(); }

    // Sets the font and makes the closed box exactly `height` pixels high.
    void setFont(HFONT font, int height, int dpi);
    void draw(const DRAWITEMSTRUCT& item) const;
    int itemHeight() const { return itemHeight_; }

private:
    void populate(const std::string& keepMountPoint);
    bool takeChange();

    std::shared_ptr<platform::Volumes> volumes_;
    std::string lastMountPoint_;
    int dpi_ = 96;
    int itemHeight_ = 16;
};

}  // namespace ui::win32
