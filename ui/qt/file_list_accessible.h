#pragma once

#include <QAccessibleWidget>
#include <QHash>

namespace ui::qt {

class FileList;

// File1 as assistive technology sees it: a list whose children are its entries. The list paints
// its rows itself and has no item objects, so an entry's interface (FileListItemAccessible) is
// made only when a client asks for that child, and kept, registered with Qt, until the list goes;
// a folder of 32,767 files costs nothing until a screen reader walks it.
class FileListAccessible : public QAccessibleWidget {
public:
    explicit FileListAccessible(FileList* list);
    ~FileListAccessible() override;

    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessibleInterface* focusChild() const override;

private:
    FileList* list() const;

    mutable QHash<int, QAccessible::Id> children_;
};

}  // namespace ui::qt
