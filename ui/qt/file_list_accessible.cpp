/*
 * Shows the list to assistive technology as a multi- and extended-selectable list whose children
 * are its rows. A row's interface is made on first request, registered with Qt and cached by row
 * in children_. It is destroyed by id along with the list's interface. childAt and focusChild map
 * a screen point or the current row onto that same cached child.
 */
#include "ui/qt/file_list_accessible.h"

#include "ui/qt/file_list.h"
#include "ui/qt/file_list_item_accessible.h"

namespace ui::qt {

FileListAccessible::FileListAccessible(FileList* list)
    : QAccessibleWidget(list, QAccessible::List) {}

FileListAccessible::~FileListAccessible() {
    // Each interface registered in child is deleted through its id here, so none outlives the
    // list's interface.
    for (const QAccessible::Id id : std::as_const(children_)) {
        QAccessible::deleteAccessibleInterface(id);
    }
}

FileList* FileListAccessible::list() const {
    return static_cast<FileList*>(widget());
}

QAccessible::State FileListAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiSelectable = true;
    state.extSelectable = true;
    return state;
}

int FileListAccessible::childCount() const {
    return list()->count();
}

QAccessibleInterface* FileListAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // A row asked for again gets the interface already registered, so a client sees one identity
    // per row.
    if (const auto found = children_.constFind(index); found != children_.constEnd()) {
        return QAccessible::accessibleInterface(*found);
    }
    auto* item = new FileListItemAccessible(list(), index);
    children_.insert(index, QAccessible::registerAccessibleInterface(item));
    return item;
}

int FileListAccessible::indexOfChild(const QAccessibleInterface* child) const {
    const auto* item = dynamic_cast<const FileListItemAccessible*>(child);
    // An item whose row lies past the current count gives -1, just like one from another list.
    return item != nullptr && item->isValid() && item->parent() == this ? item->row() : -1;
}

QAccessibleInterface* FileListAccessible::childAt(int x, int y) const {
    const QPoint pos = list()->viewport()->mapFromGlobal(QPoint(x, y));
    if (!list()->viewport()->rect().contains(pos)) {
        return nullptr;
    }
    // indexAt gives -1 below the last entry, which child turns into nullptr.
    return child(list()->indexAt(pos));
}

QAccessibleInterface* FileListAccessible::focusChild() const {
    return list()->hasFocus() ? child(list()->currentIndex()) : nullptr;
}

}  // namespace ui::qt
