#pragma once

#include <QAccessibleInterface>
#include <QPointer>

namespace ui::qt {

class FileList;

// One entry of File1 for assistive technology: a list item named by the file name as shown, that
// can be selected and has the focus when it is the list's current row. It reads everything from
// the list when asked, so it never holds a stale name or state.
class FileListItemAccessible : public QAccessibleInterface {
public:
    FileListItemAccessible(FileList* list, int row);

    int row() const { return row_; }

    bool isValid() const override;
    QObject* object() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

private:
    QPointer<FileList> list_;
    int row_;
};

}  // namespace ui::qt
