/*
 * Paints a folder's names as a scrolling list in which several entries can be selected. It keeps
 * one byte per entry for the selection, plus a current row and an anchor. Mouse presses and drags
 * and the selection keys rebuild the selection through applyRange and moveCurrent, starting from a
 * base copy and the anchor. Changes made by the user are announced to assistive technology at
 * once, while writes through setSelected are collected and announced on the next frame timer.
 * showNames replaces the whole list and resets the current row, the anchor and any pending
 * announcements.
 */
#include "ui/qt/file_list.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimerEvent>

#include <algorithm>

#include "platform/display_name.h"
#include "platform/folder_listing.h"

namespace ui::qt {
namespace {

// name() returns this by reference for any index outside the list, so it needs static storage.
const std::string kNoName;
// About sixty frames a second: the most often that selection writes trigger a repaint.
constexpr int kFrameMilliseconds = 16;
// More changed entries than this are announced as one change of the whole selection: a screen
// reader has nothing to say about each of 32,767 entries.
constexpr std::size_t kEntriesAnnouncedOneByOne = 32;

// Clamps to 0..count-1, and to 0 when count is 0: clampIndex(40, 10) gives 9 and clampIndex(-3,
// 10) gives 0.
std::int16_t clampIndex(int index, int count) {
    return static_cast<std::int16_t>(std::clamp(index, 0, std::max(count - 1, 0)));
}

}  // namespace

FileList::FileList(QWidget* parent) : QAbstractScrollArea(parent) {
    setObjectName(QStringLiteral("File1"));
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
}

FileList::~FileList() = default;

void FileList::showNames(std::vector<std::string> names, CurrentRow currentRow) {
    // The count is 16-bit: whoever lists the folder keeps to kMaxEntries and tells the user of
    // the rest.
    if (names.size() > static_cast<std::size_t>(kMaxEntries)) {
        names.resize(static_cast<std::size_t>(kMaxEntries));
    }
    names_ = std::move(names);
    selected_.assign(names_.size(), 0);
    const int n = count();
    // Kept keeps the old current row, with -1 becoming 0, and then clamps it; for example, row 12
    // with 5 new names becomes 4. Any other choice starts at row 0.
    const int keep = currentRow == CurrentRow::Kept ? std::max<int>(current_, 0) : 0;
    current_ = n == 0 ? std::int16_t{-1} : clampIndex(keep, n);
    // The anchor restarts at the current row, and any drag in progress ends because its base_
    // describes the old entries.
    anchor_ = current_;
    dragging_ = false;
    updateScrollBars();
    // AtTop resets the scrolling; otherwise the old scroll value stays within the new range set
    // just before.
    if (currentRow == CurrentRow::AtTop) {
        verticalScrollBar()->setValue(0);
    }
    viewport()->update();
    // Pending announcements name indexes of the old entries, so they are dropped rather than sent
    // on the next frame.
    pendingAnnouncements_.clear();
    manyPending_ = false;
    // Every entry is another one now: the clients read the list again.
    QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
    announceCurrent();
}

const std::string& FileList::name(std::int16_t index) const {
    if (index < 0 || index >= count()) {
        return kNoName;
    }
    return names_[static_cast<std::size_t>(index)];
}

QString FileList::displayText(std::int16_t index) const {
    return QString::fromStdString(platform::displayName(name(index)));
}

bool FileList::isSelected(std::int16_t index) const {
    return index >= 0 && index < count() && selected_[static_cast<std::size_t>(index)] != 0;
}

void FileList::setSelected(std::int16_t index, bool selected) {
    if (index < 0 || index >= count()) {
        return;
    }
    std::uint8_t& flag = selected_[static_cast<std::size_t>(index)];
    const std::uint8_t value = selected ? 1 : 0;
    if (flag != value) {
        flag = value;
        // The change is only queued here; the frame timer announces it together with the paint.
        announceSelectionChange(index);
        // Only schedules a paint for the next frame: a loop over every entry with a yield between
        // writes must not paint once per entry.
        if (!frameTimer_.isActive()) {
            frameTimer_.start(kFrameMilliseconds, Qt::PreciseTimer, this);
        }
    }
}

int FileList::rowHeight() const {
    // Each row is the font height plus two pixels, and the row count and scroll range follow from
    // this.
    return fontMetrics().height() + 2;
}

int FileList::visibleRows() const {
    // At least one row is assumed even in a viewport shorter than a row, which keeps page steps
    // and divisions above zero.
    return std::max(1, viewport()->height() / std::max(1, rowHeight()));
}

std::int16_t FileList::topIndex() const {
    // The scroll bar moves one row per step, so its value is the index of the top row.
    return static_cast<std::int16_t>(verticalScrollBar()->value());
}

std::int16_t FileList::indexAt(const QPoint& pos) const {
    if (pos.y() < 0) {
        return -1;
    }
    // With top 10, row height 16 and y 40 this gives 10 + 2 = 12; a point below the last entry
    // gives -1.
    const int index = topIndex() + pos.y() / rowHeight();
    return index < count() ? static_cast<std::int16_t>(index) : std::int16_t{-1};
}

QRect FileList::rowRect(std::int16_t index) const {
    // Rows that are not in view get rectangles outside the viewport.
    return QRect(0, (index - topIndex()) * rowHeight(), viewport()->width(), rowHeight());
}

QSize FileList::sizeHint() const {
    return QSize(185, 258);
}

void FileList::updateScrollBars() {
    const int rows = visibleRows();
    // With 100 names and 16 visible rows the range is 0..84, so the last page ends exactly on the
    // final entry.
    verticalScrollBar()->setRange(0, std::max(0, count() - rows));
    verticalScrollBar()->setPageStep(rows);
    verticalScrollBar()->setSingleStep(1);
}

void FileList::ensureVisible(std::int16_t index) {
    if (index < 0) {
        return;
    }
    // Scrolls as little as it can: with top 0 and 16 rows, index 20 sets the value to 5, which
    // makes row 20 the bottom row.
    const int top = topIndex();
    const int rows = visibleRows();
    if (index < top) {
        verticalScrollBar()->setValue(index);
    } else if (index >= top + rows) {
        verticalScrollBar()->setValue(index - rows + 1);
    }
}

void FileList::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(viewport());
    const int height = rowHeight();
    const int first = topIndex();
    // One row past the rows that fit whole is also drawn, to cover a partly visible row at the
    // bottom. For an empty list last is -1 and nothing is drawn.
    const int last = std::min<int>(count() - 1, first + viewport()->height() / height + 1);
    const QPalette::ColorGroup group = !isEnabled() ? QPalette::Disabled
                                       : hasFocus() ? QPalette::Active
                                                    : QPalette::Inactive;
    const QPalette& pal = palette();
    const int textMargin = 2;
    // Only the rows in view are drawn, so the cost does not grow with the folder.
    for (int row = first; row <= last; ++row) {
        const auto index = static_cast<std::int16_t>(row);
        const QRect rect = rowRect(index);
        const bool selected = selected_[static_cast<std::size_t>(row)] != 0;
        if (selected) {
            painter.fillRect(rect, pal.brush(group, QPalette::Highlight));
            painter.setPen(pal.color(group, QPalette::HighlightedText));
        } else {
            painter.setPen(pal.color(group, QPalette::Text));
        }
        painter.drawText(rect.adjusted(textMargin, 0, -textMargin, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, displayText(index));
        // The focus frame marks the current row only while the list has the focus.
        if (index == current_ && hasFocus()) {
            QStyleOptionFocusRect option;
            option.initFrom(this);
            option.rect = rect;
            option.backgroundColor =
                pal.color(group, selected ? QPalette::Highlight : QPalette::Base);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
        }
    }
}

void FileList::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // A new height changes the number of visible rows, and with it the scroll range and page step.
    updateScrollBars();
}

// Does not repaint or announce; the callers do both.
void FileList::clearSelection() {
    std::fill(selected_.begin(), selected_.end(), std::uint8_t{0});
}

// Rebuilds the selection from base_ with the inclusive span from the anchor to `to` set to
// rangeValue_: anchor 7 and `to` 3 fill entries 3..7. base_ must match selected_ in size.
void FileList::applyRange(std::int16_t to) {
    if (anchor_ < 0 || to < 0 || count() == 0) {
        return;
    }
    selected_ = base_;
    const auto from = static_cast<std::size_t>(std::min(anchor_, to));
    const auto until = static_cast<std::size_t>(std::max(anchor_, to));
    std::fill(selected_.begin() + static_cast<std::ptrdiff_t>(from),
              selected_.begin() + static_cast<std::ptrdiff_t>(until) + 1,
              std::uint8_t{rangeValue_ ? std::uint8_t{1} : std::uint8_t{0}});
    viewport()->update();
}

std::int16_t FileList::rowForDrag(const QPoint& pos) const {
    // Above or below the rows, a drag reaches the nearest row in view.
    const int row = topIndex() + (pos.y() < 0 ? -1 : pos.y() / rowHeight());
    return clampIndex(row, count());
}

void FileList::mousePressEvent(QMouseEvent* event) {
    // Other buttons, or any press on an empty list, change nothing, but their release still emits
    // mouseReleased.
    if (event->button() != Qt::LeftButton || count() == 0) {
        // Other buttons leave the selection alone; their release is still announced.
        event->accept();
        return;
    }
    // This snapshot is empty while no assistive client is active, and the size mismatch then skips
    // the announcing.
    const std::vector<std::uint8_t> before = selectionForAnnouncing();
    const QPoint pos = event->position().toPoint();
    std::int16_t row = indexAt(pos);
    // A press below the last entry acts on the last entry.
    if (row < 0) {
        row = static_cast<std::int16_t>(count() - 1);
    }
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool shift = mods.testFlag(Qt::ShiftModifier);
    const bool ctrl = mods.testFlag(Qt::ControlModifier);
    // Shift keeps the existing anchor. Without Ctrl the base is empty, so only the range stays
    // selected.
    if (shift && anchor_ >= 0) {
        // Range from the anchor; with Ctrl it is added to what is selected.
        base_ = selected_;
        if (!ctrl) {
            std::fill(base_.begin(), base_.end(), std::uint8_t{0});
        }
        rangeValue_ = true;
    } else if (ctrl) {
        // Toggle one; a drag then gives its range the new state of this row.
        base_ = selected_;
        anchor_ = row;
        // The range takes the opposite of this row's state, so applyRange on this single row
        // toggles it, and a drag spreads that new state.
        rangeValue_ = selected_[static_cast<std::size_t>(row)] == 0;
    } else {
        // A plain press starts from an empty base, so applyRange selects only this row.
        base_.assign(selected_.size(), 0);
        anchor_ = row;
        rangeValue_ = true;
    }
    current_ = row;
    dragging_ = true;
    applyRange(row);
    ensureVisible(row);
    viewport()->update();
    announceSelectionChanges(before);
    announceCurrent();
    event->accept();
}

void FileList::mouseMoveEvent(QMouseEvent* event) {
    // Moves without the left button held, or after the release, are ignored.
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPoint pos = event->position().toPoint();
    // Dragging past the top or bottom edge scrolls one row per move.
    if (pos.y() < 0) {
        // The scroll bar clamps the new value, so dragging at the first or last row does not
        // scroll further.
        verticalScrollBar()->setValue(topIndex() - 1);
    } else if (pos.y() >= viewport()->height()) {
        verticalScrollBar()->setValue(topIndex() + 1);
    }
    const std::int16_t row = rowForDrag(pos);
    // Only moves that reach another row rebuild and announce the selection.
    if (row != current_) {
        const std::vector<std::uint8_t> before = selectionForAnnouncing();
        current_ = row;
        applyRange(row);
        announceSelectionChanges(before);
        announceCurrent();
    }
    event->accept();
}

void FileList::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && dragging_) {
        dragging_ = false;
        base_.clear();
        // base_ holds one byte per entry, so its memory is released between drags.
        base_.shrink_to_fit();
    }
    event->accept();
    // The selection of this press and drag is in place before anyone hears of the release.
    Q_EMIT mouseReleased(event->button());
}

void FileList::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click is a second press, with the gestures of a press.
    mousePressEvent(event);
}

void FileList::moveCurrent(std::int16_t to, Qt::KeyboardModifiers mods) {
    if (count() == 0) {
        return;
    }
    to = clampIndex(to, count());
    current_ = to;
    // Shift extends from the anchor, with the base empty unless Ctrl is also held. Ctrl alone
    // moves only the current row, and with no modifier only `to` is selected and becomes the
    // anchor.
    if (mods.testFlag(Qt::ShiftModifier) && anchor_ >= 0) {
        base_ = selected_;
        if (!mods.testFlag(Qt::ControlModifier)) {
            std::fill(base_.begin(), base_.end(), std::uint8_t{0});
        }
        rangeValue_ = true;
        applyRange(to);
        // A keyboard range is built in one step, so its base is not kept.
        base_.clear();
    } else if (mods.testFlag(Qt::ControlModifier)) {
        // Focus only.
    } else {
        clearSelection();
        selected_[static_cast<std::size_t>(to)] = 1;
        anchor_ = to;
    }
    ensureVisible(to);
    viewport()->update();
}

void FileList::keyPressEvent(QKeyEvent* event) {
    if (!isSelectionKey(event)) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
    // Selection keys are swallowed while a drag is in progress.
    if (dragging_) {
        // The left button is down and its drag owns the selection until the release, which
        // announces it; a key would pull the range from under the drag.
        return;
    }
    // A full copy rather than selectionForAnnouncing, because it also decides whether
    // selectionChangedByKeys is emitted.
    const std::vector<std::uint8_t> before = selected_;
    const std::int16_t currentBefore = current_;
    applySelectionKey(event);
    if (selected_ != before) {
        announceSelectionChanges(before);
    }
    if (current_ != currentBefore) {
        announceCurrent();
    }
    if (selected_ != before) {
        // Emitted last, after assistive clients have heard of the change.
        Q_EMIT selectionChangedByKeys();
    }
}

bool FileList::isSelectionKey(const QKeyEvent* event) {
    // The platform's select-all shortcut is checked before the key codes.
    if (event->matches(QKeySequence::SelectAll)) {
        return true;
    }
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Space:
            return true;
        default:
            return false;
    }
}

void FileList::applySelectionKey(QKeyEvent* event) {
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int n = count();
    if (event->matches(QKeySequence::SelectAll)) {
        std::fill(selected_.begin(), selected_.end(), std::uint8_t{1});
        viewport()->update();
        return;
    }
    // With no current row, Down targets 0 and Up targets -2, which is clamped to 0.
    const int cur = current_ < 0 ? -1 : current_;
    // A page is the visible rows less one, so one row stays in view; 16 visible rows give a step
    // of 15.
    const int page = std::max(1, visibleRows() - 1);
    int target = -2;
    switch (event->key()) {
        case Qt::Key_Up:
            target = cur - 1;
            break;
        case Qt::Key_Down:
            target = cur + 1;
            break;
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = n - 1;
            break;
        case Qt::Key_PageUp:
            target = cur - page;
            break;
        case Qt::Key_PageDown:
            target = cur + page;
            break;
        case Qt::Key_Space:
            // Ctrl+Space alone toggles the current entry and makes it the anchor. Space alone or
            // with Shift goes through moveCurrent on the same row, so it selects that row or
            // extends the range to it.
            if (n > 0 && current_ >= 0) {
                if (mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::ShiftModifier)) {
                    std::uint8_t& flag = selected_[static_cast<std::size_t>(current_)];
                    flag = flag != 0 ? 0 : 1;
                    anchor_ = current_;
                    viewport()->update();
                } else {
                    moveCurrent(current_, mods);
                }
            }
            return;
        default:
            return;
    }
    if (n > 0) {
        // For example, row 3 with PageUp and a page of 15 targets -12, which is clamped to 0.
        moveCurrent(clampIndex(target, n), mods);
    }
}

void FileList::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    // Qt announces the list itself taking the focus once this handler returns; the entry with
    // the focus is announced after that, so that a screen reader ends on the entry.
    QMetaObject::invokeMethod(this, &FileList::announceCurrent, Qt::QueuedConnection);
}

void FileList::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void FileList::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Font and style changes alter the row height, so the scroll range is recomputed.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        updateScrollBars();
    }
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        // Disabling ends a drag, so a later move does not continue a range whose release never
        // arrived.
        dragging_ = false;
    }
}

void FileList::timerEvent(QTimerEvent* event) {
    // One tick paints every setSelected write since the last frame and announces them together.
    if (event->timerId() == frameTimer_.timerId()) {
        frameTimer_.stop();
        viewport()->update();
        announcePendingSelectionChanges();
        return;
    }
    QAbstractScrollArea::timerEvent(event);
}

std::vector<std::uint8_t> FileList::selectionForAnnouncing() const {
    // Without an active client the copy is skipped, so large lists cost nothing extra.
    return QAccessible::isActive() ? selected_ : std::vector<std::uint8_t>{};
}

void FileList::announceSelectionChanges(const std::vector<std::uint8_t>& before) {
    // A snapshot of another size was taken while no client was active, or before the list changed,
    // so nothing is compared.
    if (!QAccessible::isActive() || before.size() != selected_.size()) {
        return;
    }
    std::vector<std::int16_t> changed;
    for (std::size_t index = 0; index < selected_.size(); ++index) {
        if (selected_[index] != before[index]) {
            // The 33rd changed entry turns the whole batch into one SelectionWithin event instead
            // of one event per entry.
            if (changed.size() == kEntriesAnnouncedOneByOne) {
                QAccessibleEvent within(this, QAccessible::SelectionWithin);
                QAccessible::updateAccessibility(&within);
                return;
            }
            changed.push_back(static_cast<std::int16_t>(index));
        }
    }
    for (const std::int16_t index : changed) {
        QAccessibleEvent change(
            this, isSelected(index) ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
        // The child index is the entry's index in the list.
        change.setChild(index);
        QAccessible::updateAccessibility(&change);
    }
}

void FileList::announceSelectionChange(std::int16_t index) {
    if (!QAccessible::isActive() || manyPending_) {
        return;
    }
    // On the 33rd pending change the list is dropped, and later calls return early until the timer
    // sends one SelectionWithin.
    if (pendingAnnouncements_.size() == kEntriesAnnouncedOneByOne) {
        manyPending_ = true;
        pendingAnnouncements_.clear();
        return;
    }
    pendingAnnouncements_.push_back(index);
}

void FileList::announcePendingSelectionChanges() {
    if (manyPending_) {
        QAccessibleEvent within(this, QAccessible::SelectionWithin);
        QAccessible::updateAccessibility(&within);
    }
    for (const std::int16_t index : pendingAnnouncements_) {
        // Entries at or past the current end of the list are skipped.
        if (index < count()) {
            QAccessibleEvent change(
                this, isSelected(index) ? QAccessible::SelectionAdd : QAccessible::SelectionRemove);
            change.setChild(index);
            QAccessible::updateAccessibility(&change);
        }
    }
    pendingAnnouncements_.clear();
    manyPending_ = false;
}

void FileList::announceCurrent() {
    // The current entry is announced only while the list has the focus and a current row exists.
    if (!QAccessible::isActive() || !hasFocus() || current_ < 0) {
        return;
    }
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(current_);
    QAccessible::updateAccessibility(&focus);
}

}  // namespace ui::qt
