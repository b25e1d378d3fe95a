/*
 * Describes one row of the list to assistive technology, reading its name, selection, focus and
 * screen rectangle from the list on every call. The list is held through a QPointer, so each
 * method checks whether it has gone. A row at or past the count makes the item invalid.
 */
#include "ui/qt/file_list_item_accessible.h"

#include <QWidget>
#include <QWindow>

#include "ui/qt/file_list.h"

namespace ui::qt {

FileListItemAccessible::FileListItemAccessible(FileList* list, int row) : list_(list), row_(row) {}

bool FileListItemAccessible::isValid() const {
    // With 10 entries, row 9 is valid and row 10 is not; showing fewer names invalidates the items
    // of the rows beyond them.
    return list_ != nullptr && row_ < list_->count();
}

QObject* FileListItemAccessible::object() const {
    return nullptr;  // an entry is a row of the list, not an object of its own
}

QWindow* FileListItemAccessible::window() const {
    return list_ != nullptr ? list_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* FileListItemAccessible::parent() const {
    return list_ != nullptr ? QAccessible::queryAccessibleInterface(list_.data()) : nullptr;
}

QAccessibleInterface* FileListItemAccessible::child(int /*index*/) const {
    return nullptr;
}

int FileListItemAccessible::childCount() const {
    return 0;
}

int FileListItemAccessible::indexOfChild(const QAccessibleInterface* /*child*/) const {
    return -1;
}

QAccessibleInterface* FileListItemAccessible::childAt(int /*x*/, int /*y*/) const {
    return nullptr;
}

QString FileListItemAccessible::text(QAccessible::Text t) const {
    // Only the name is given; every other text kind is empty.
    if (t != QAccessible::Name || !isValid()) {
        return {};
    }
    return list_->displayText(static_cast<std::int16_t>(row_));
}

void FileListItemAccessible::setText(QAccessible::Text /*t*/, const QString& /*text*/) {
    // A file is renamed by the conversion only, never through its entry.
}

QRect FileListItemAccessible::rect() const {
    if (!isValid()) {
        return {};
    }
    const QRect row = list_->rowRect(static_cast<std::int16_t>(row_));
    if (!list_->viewport()->rect().intersects(row)) {
        return {};  // scrolled out of view
    }
    // rowRect is in viewport coordinates, so only its corner is mapped to the screen and the size
    // carries over.
    return QRect(list_->viewport()->mapToGlobal(row.topLeft()), row.size());
}

QAccessible::Role FileListItemAccessible::role() const {
    return QAccessible::ListItem;
}

QAccessible::State FileListItemAccessible::state() const {
    QAccessible::State state;
    if (!isValid()) {
        state.invalid = true;
        return state;
    }
    const auto index = static_cast<std::int16_t>(row_);
    state.selectable = true;
    state.selected = list_->isSelected(index);
    state.focusable = true;
    state.focused = list_->hasFocus() && list_->currentIndex() == index;
    state.disabled = !list_->isEnabled();
    // An empty rect means the row is scrolled out of view; it counts as invisible only while the
    // list itself is hidden.
    if (rect().isEmpty()) {
        state.invisible = !list_->isVisible();
        state.offscreen = true;
    }
    return state;
}

}  // namespace ui::qt
