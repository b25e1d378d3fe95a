#pragma once

#include <QIcon>
#include <QTreeWidget>

#include <cstddef>
#include <string>
#include <vector>

#include "core/folder_row.h"

namespace ui::qt {

// Dir1: the classic folder list. It draws the rows it is given: the folders of the current path
// from the root down, each as an open folder indented by its depth, then the subfolders of the
// current folder as closed folders one step further in. A double click or Enter on a row is
// announced as that row's opening; which folder that makes current is the window's handler's.
class FolderList : public QTreeWidget {
    Q_OBJECT

public:
    explicit FolderList(QWidget* parent = nullptr);
    ~FolderList() override;

    // Shows `rows` (each indented under the nearest row before it that is one step shallower),
    // with `currentRow` as the current folder.
    void showRows(const std::vector<core::FolderRow>& rows, std::size_t currentRow);

    // The current folder's full path, as its row gives it; empty before any rows are shown.
    const std::string& path() const { return path_; }

    // The item of the row for `folderPath`, nullptr when no row shows it.
    QTreeWidgetItem* itemForPath(const std::string& folderPath) const;
    // The full path that an item stands for.
    static std::string pathOfItem(const QTreeWidgetItem* item);

Q_SIGNALS:
    // The user opened a row: a double click on it, or Enter while it is selected.
    void rowOpened(std::size_t row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void open(const QTreeWidgetItem* item);

    std::string path_;
    std::vector<QTreeWidgetItem*> items_;  // one per row, in the rows' order
    QIcon openIcon_;                       // a folder of the path from the root down
    QIcon closedIcon_;                     // a subfolder of the current folder
};

}  // namespace ui::qt
