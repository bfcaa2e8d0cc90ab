#pragma once

#include <QKeySequence>
#include <QObject>

#include <functional>
#include <string>

class QAction;
class QMenu;
class QMenuBar;

namespace mnsx::platform {

// A menu command with an access key, an optional shortcut and a check mark that only
// the program sets: choosing the item runs the click handler and nothing else.
class MenuItem {
public:
    // An item in a drop-down menu.
    MenuItem(QMenu* menu, const std::string& caption, const QKeySequence& shortcut = {});
    // A command on the menu bar itself, with no drop-down.
    MenuItem(QMenuBar* bar, const std::string& caption);

    QAction* action() const { return m_action; }
    const std::string& caption() const { return m_caption; }
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);
    void click();

    std::function<void()> clickHandler;

private:
    void bind();

    QAction* m_action;
    std::string m_caption;
    bool m_checked = false;
    // The receiver of the action's trigger: the action is the menu's and may outlive
    // this item, and a trigger then reaches nothing.
    QObject m_callbackContext;
};

} // namespace mnsx::platform
