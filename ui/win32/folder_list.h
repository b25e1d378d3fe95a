#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/folder_listing.h"
#include "platform/volumes.h"
#include "ui/win32/win_gui.h"

namespace ui::win32 {

// Probes a drive of the shared volumes without letting a dead one hold the window (the main
// window's bounded probe). Returns 0 or the drive's error code (68: unavailable).
using ProbeDrive = std::function<int(std::size_t driveIndex)>;

// Dir1: the folders of the current path from the drive's root down, each an open folder indented
// by its depth, then the current folder's subfolders as closed folders one step further in.
// Double-click or Enter on a folder makes it current. Hidden folders are left out.
class FolderList : public ListBox {
public:
    // Posted to the parent when the current folder changed.
    static constexpr UINT kPathChanged = WM_APP + 3;

    // Creates the list on the process's current folder.
    void create(HWND parent, int id, const RECT& bounds, HFONT font,
                std::shared_ptr<platform::Volumes> volumes, ProbeDrive probe);

    // The current folder: "C:\" at a root, elsewhere without a trailing backslash.
    const std::string& path() const { return path_; }

    // Makes a folder current. Returns 0, or 68 when its drive is unavailable, 76 when it is not a
    // folder, 75 when it cannot be opened otherwise; on failure the list keeps its folder. The
    // parent hears of a change at once (a sent kPathChanged).
    int setPath(const std::string& folderPath);
    // Moves to the current folder of the drive that `driveText` names (68 when unknown or
    // unavailable).
    int setDrive(const std::string& driveText);
    void reread() {
        show(path_);
        listedFiles_.reset();
    }

    // The files of the current folder, read with its subfolders when the list moved to it, for
    // the parent while it hears of the change (kPathChanged) or, after create(), for its first
    // file listing: the folder is then read once, not once per list. Empty (nothing to take) at
    // any other time, or once taken.
    std::optional<std::vector<platform::RawName>> takeListedFiles();

    // Opens the folder of row `index` (a double click or Enter on it).
    void open(int index);

    void setFont(HFONT font, int itemHeight, int dpi);
    void draw(const DRAWITEMSTRUCT& item) const;
    // The rows as shown: each folder's name (a root as "C:\") and its depth.
    struct Row {
        std::wstring name;
        std::string path;
        int depth;
        bool open;
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    static LRESULT CALLBACK subclass(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data);
    void show(const std::string& folderPath);

    std::shared_ptr<platform::Volumes> volumes_;
    ProbeDrive probe_;
    std::string path_;
    std::vector<Row> rows_;
    // The files read with the subfolders, held only while the parent hears of the change.
    std::optional<std::vector<platform::RawName>> listedFiles_;
    int dpi_ = 96;
};

}  // namespace ui::win32
