#include "platform/menuitem.h"

#include "platform/text.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace mnsx::platform {

MenuItem::MenuItem(QMenu* menu, const std::string& caption, const QKeySequence& shortcut)
    : m_action(menu->addAction(fromAnsi(caption))), m_caption(caption)
{
    if (!shortcut.isEmpty()) {
        m_action->setShortcut(shortcut);
        m_action->setShortcutContext(Qt::WindowShortcut);
    }
    bind();
}

MenuItem::MenuItem(QMenuBar* bar, const std::string& caption)
    : m_action(bar->addAction(fromAnsi(caption))), m_caption(caption)
{
    bind();
}

void MenuItem::bind()
{
    QObject::connect(m_action, &QAction::triggered, &m_callbackContext, [this] {
        // A checkable action flips its own mark when chosen; the mark here is the
        // program's to set, so put it back before the handler runs.
        if (m_action->isCheckable())
            m_action->setChecked(m_checked);
        if (clickHandler)
            clickHandler();
    });
}

void MenuItem::setChecked(bool checked)
{
    m_checked = checked;
    m_action->setCheckable(true);
    m_action->setChecked(checked);
}

void MenuItem::click()
{
    m_action->trigger();
}

} // namespace mnsx::platform
