#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleWidget>

namespace ui::qt {

class DriveList;

// Drive1 as assistive technology sees it: a combo box named by the table ("驱动器") whose value
// is the drive shown. Qt's own combo box interface names a combo box by its value on Linux, which
// would make a screen reader say "/" for the list itself; this one keeps name and value apart and
// otherwise answers as that one does (the drop-down list as its child, the press that opens it).
class DriveListAccessible : public QAccessibleWidget {
public:
    explicit DriveListAccessible(DriveList* list);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* childAt(int x, int y) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

private:
    DriveList* list() const;
};

}  // namespace ui::qt
