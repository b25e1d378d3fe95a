#pragma once

#include <QAccessibleWidget>

#include <functional>

namespace ui::qt {

// A control that opens the maker's website (the banner, the about window's address) as
// assistive technology sees it: a link named by the table (forms::accessibleName) whose action
// ("Press", and "jump" as AT-SPI calls a link's action) does what a left click does, through the
// window's own handler.
class LinkAccessible : public QAccessibleWidget {
public:
    LinkAccessible(QWidget* widget, std::function<void()> jump);

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // The name of a link's action on the AT-SPI bus.
    static QString jumpAction();

private:
    std::function<void()> jump_;
};

}  // namespace ui::qt
