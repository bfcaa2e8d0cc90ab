/*
 * Translates Qt's key events into the Windows key codes and shift flags declared in keys.h. The
 * two functions are independent and keep no state: one maps the key, the other the modifiers held
 * with it.
 */
#include "platform/keys.h"

#include <QKeyEvent>

namespace mnsx::platform {

int virtualKeyCode(const QKeyEvent& event)
{
    const int key = event.key();
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // letters and digits share their codes with ASCII
    // Both ranges run without gaps, so the offset carries over: F5 is 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return vk::F1 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace:
        return vk::Back;
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the shift shows only in
    // modifierFlags.
    case Qt::Key_Backtab:
        return vk::Tab;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return vk::Return;
    case Qt::Key_Shift:
        return vk::Shift;
    case Qt::Key_Control:
        return vk::Control;
    case Qt::Key_Alt:
        return vk::Menu;
    case Qt::Key_Escape:
        return vk::Escape;
    case Qt::Key_Space:
        return vk::Space;
    case Qt::Key_PageUp:
        return vk::Prior;
    case Qt::Key_PageDown:
        return vk::Next;
    case Qt::Key_End:
        return vk::End;
    case Qt::Key_Home:
        return vk::Home;
    case Qt::Key_Left:
        return vk::Left;
    case Qt::Key_Up:
        return vk::Up;
    case Qt::Key_Right:
        return vk::Right;
    case Qt::Key_Down:
        return vk::Down;
    case Qt::Key_Insert:
        return vk::Insert;
    case Qt::Key_Delete:
        return vk::Delete;
    default:
        return 0;
    }
}

int modifierFlags(Qt::KeyboardModifiers modifiers)
{
    // The flags add up: Shift with Alt gives 1 + 4 = 5. Other modifiers, such as Meta, leave no
    // trace.
    int flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ShiftFlag;
    if (modifiers & Qt::ControlModifier)
        flags |= CtrlFlag;
    if (modifiers & Qt::AltModifier)
        flags |= AltFlag;
    return flags;
}

} // namespace mnsx::platform
