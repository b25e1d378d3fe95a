#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>

#include <cstdint>
#include <string>
#include <vector>

namespace ui::qt {

// File1: the files of one folder with extended multi-selection, like a classic list box.
//
// Names are kept as raw bytes for renaming and shown decoded (bytes that are not UTF-8 as \xHH).
// Each entry's selected state is one byte in a vector: reading or writing it is O(1), and a write
// only schedules a repaint for the next frame (at most one paint per frame however many entries
// change, even when the caller yields to the event loop after every write).
// Only the visible rows are drawn, so a folder of 32,767 files opens and scrolls as fast as a
// small one.
//
// Gestures: click selects one entry and clears the rest; Shift+click selects the range from the
// anchor; Ctrl+click toggles one entry; dragging extends the range of the press. Arrows, Home, End,
// Page Up and Page Down move the current row and select it alone; with Shift they select the range
// from the anchor, with Ctrl they only move the focus (Ctrl+Space then toggles the current row).
// Ctrl+A selects every entry. Other mouse buttons than the left one do not change the selection.
//
// Two notifications: mouseReleased, for any button released after a press on the list, raised
// after the selection change of that press and drag has been applied; and selectionChangedByKeys,
// raised after a key has changed the selection. Changes made by the program (setSelected,
// showNames) and the steps of a mouse drag are not announced. While the left button is held down
// for a drag, the selection keys do nothing: the drag owns the selection until its release.
//
// Assistive technology sees a list of its entries (FileListAccessible): the list announces the
// focus moving to another entry and entries becoming selected or not, whoever changed them (keys,
// mouse or program); announcing costs nothing while no assistive technology listens.
//
// The list reads no folder itself: it shows the names it is given.
class FileList : public QAbstractScrollArea {
    Q_OBJECT

public:
    // At most this many entries are shown; names beyond them are left out.
    static constexpr std::int16_t kMaxEntries = 32767;

    // Where the current row goes when new names are shown.
    enum class CurrentRow {
        Kept,   // stays where it was, within the new count (the same folder read again)
        AtTop,  // the first entry, scrolled into view (another folder)
    };

    explicit FileList(QWidget* parent = nullptr);
    ~FileList() override;

    // Shows these names, in this order, none selected.
    void showNames(std::vector<std::string> names, CurrentRow currentRow = CurrentRow::Kept);

    std::int16_t count() const { return static_cast<std::int16_t>(names_.size()); }
    // Entry `index`'s raw name; an index out of range gives an empty name.
    const std::string& name(std::int16_t index) const;
    // The text shown for entry `index`.
    QString displayText(std::int16_t index) const;
    bool isSelected(std::int16_t index) const;
    // Changes entry `index` only; an index out of range is ignored.
    void setSelected(std::int16_t index, bool selected);

    // The row with the focus rectangle, -1 when the list is empty.
    std::int16_t currentIndex() const { return current_; }
    // The first row visible at the top.
    std::int16_t topIndex() const;
    // The row at a position of the viewport, -1 below the last entry.
    std::int16_t indexAt(const QPoint& viewportPos) const;
    // The rectangle of row `index` in viewport coordinates.
    QRect rowRect(std::int16_t index) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // A mouse button was released over the list, after the selection change of its press and
    // drag has been applied.
    void mouseReleased(Qt::MouseButton button);
    // A key (Ctrl+A, an arrow, Home, End, Page Up or Down, Space, each with or without Shift or
    // Ctrl) changed the selection; raised after the change, and only when the selection differs.
    void selectionChangedByKeys();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    int rowHeight() const;
    int visibleRows() const;
    void updateScrollBars();
    void ensureVisible(std::int16_t index);
    void clearSelection();
    // Selection = base_ with the rows from anchor_ to `to` set to rangeValue_.
    void applyRange(std::int16_t to);
    void moveCurrent(std::int16_t to, Qt::KeyboardModifiers modifiers);
    static bool isSelectionKey(const QKeyEvent* event);
    void applySelectionKey(QKeyEvent* event);
    std::int16_t rowForDrag(const QPoint& viewportPos) const;

    // Assistive technology: the selection as it was before a gesture, the changes since then,
    // and the current entry once it has the focus.
    std::vector<std::uint8_t> selectionForAnnouncing() const;
    void announceSelectionChanges(const std::vector<std::uint8_t>& before);
    void announceSelectionChange(std::int16_t index);
    void announcePendingSelectionChanges();
    void announceCurrent();

    std::vector<std::string> names_;
    std::vector<std::uint8_t> selected_;
    std::int16_t current_ = -1;
    std::int16_t anchor_ = -1;

    // The state of a press of the left button until its release.
    bool dragging_ = false;
    bool rangeValue_ = true;
    std::vector<std::uint8_t> base_;

    // Repaints for setSelected wait for the next frame, so a loop that yields after every entry
    // still repaints at most once a frame.
    QBasicTimer frameTimer_;

    // Entries the program selected or deselected since the last frame, announced with the paint;
    // past a handful, one "selection changed within" stands for them all.
    std::vector<std::int16_t> pendingAnnouncements_;
    bool manyPending_ = false;
};

}  // namespace ui::qt
