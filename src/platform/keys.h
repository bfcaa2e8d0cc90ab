#pragma once

#include <Qt>

class QKeyEvent;

namespace mnsx::platform {

// Windows virtual-key codes and modifier flags, as the key handlers expect them.
namespace vk {
inline constexpr int Back = 8, Tab = 9, Return = 13, Shift = 16, Control = 17, Menu = 18,
                     Escape = 27, Space = 32, Prior = 33, Next = 34, End = 35, Home = 36, Left = 37,
                     Up = 38, Right = 39, Down = 40, Insert = 45, Delete = 46, F1 = 112;
}
inline constexpr int ShiftFlag = 1, CtrlFlag = 2, AltFlag = 4;

// 0 for keys that have no virtual-key code.
int virtualKeyCode(const QKeyEvent& event);
int modifierFlags(Qt::KeyboardModifiers modifiers);

} // namespace mnsx::platform
