#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <memory>
#include <string>

#include "platform/volumes.h"

// Dir1: the classic folder list. It shows the folders of the current path from the root down, each
// as an open folder indented by its depth, then the subfolders of the current folder as closed
// folders one step further in. Double-click or Enter on a folder makes it the current folder.
// Hidden folders are left out.
//
// Every folder that becomes current is recorded as its drive's current folder in the shared
// Volumes. At construction the list shows the process's current folder.
class FolderList : public QTreeWidget {
    Q_OBJECT

public:
    explicit FolderList(std::shared_ptr<platform::Volumes> volumes, QWidget* parent = nullptr);
    ~FolderList() override;

    // The current folder's full path: "/" at the root, elsewhere without a trailing separator.
    std::string path() const { return path_; }

    // Makes a full folder path current. Returns 0, or 68 when the drive it lies on is unavailable,
    // 76 when it is not a folder, 75 when it cannot be opened otherwise; on failure the list keeps
    // its folder. Raises pathChanged when the folder changed.
    int setPath(const std::string& folderPath);

    // The drive-text write: moves to the current folder of the drive that `driveText` names (see
    // platform::Volumes::driveText). Returns 0, or 68 when the drive is unavailable or unknown (the
    // list keeps its folder), another code for other failures. When the remembered folder is gone,
    // the nearest folder above it on the same drive is taken.
    //
    // Whether the drive can be used is asked on a thread of its own (platform::Volumes::probe);
    // a drive that does not answer within the probe limit is unavailable. Meanwhile the window
    // keeps painting under a busy cursor and the user's input waits. setPath asks the same way.
    int setDrive(const std::string& driveText);

    // Lists the current folder's subfolders again.
    void reread();

    // The row of a folder (as an item) by its full path, nullptr when it is not shown.
    QTreeWidgetItem* itemForPath(const std::string& folderPath) const;
    // The full path that an item stands for.
    static std::string pathOfItem(const QTreeWidgetItem* item);

Q_SIGNALS:
    // The current folder changed, by the user or by a write.
    void pathChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showFolder(const std::string& folderPath);
    void activate(QTreeWidgetItem* item);

    std::shared_ptr<platform::Volumes> volumes_;
    std::string path_;
    QIcon openIcon_;    // a folder of the path from the root down
    QIcon closedIcon_;  // a subfolder of the current folder
};
