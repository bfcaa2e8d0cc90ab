/*
 * Sends one randomly drawn key to the focused widget at each pressOne() and closes a modal box
 * that would otherwise hold the call up. It works on widgets, so it must run on the GUI thread;
 * the seed fixes the order of keys.
 */
#include "keypresser.h"

#include "app/mensurixform.h"
#include "app/windowview.h"

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <iterator>

namespace mnsx::soak {

namespace {

// A text of 0 means the press is sent by key code instead of by character.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    char text;
};

// Each row is equally likely, so Backspace, listed twice, comes up 2 times in 27.
const Key Keys[] = {
    {Qt::Key_0, {}, '0'},
    {Qt::Key_1, {}, '1'},
    {Qt::Key_2, {}, '2'},
    {Qt::Key_5, {}, '5'},
    {Qt::Key_9, {}, '9'},
    {Qt::Key_Period, {}, '.'},
    {Qt::Key_Minus, {}, '-'},
    {Qt::Key_E, {}, 'e'},
    {Qt::Key_X, {}, 'x'},
    {Qt::Key_Space, {}, ' '},
    {Qt::Key_Backspace, {}, 0},
    {Qt::Key_Backspace, {}, 0},
    {Qt::Key_Delete, {}, 0},
    {Qt::Key_Home, {}, 0},
    {Qt::Key_End, {}, 0},
    {Qt::Key_Left, {}, 0},
    {Qt::Key_Right, {}, 0},
    {Qt::Key_Up, {}, 0},
    {Qt::Key_Down, {}, 0},
    {Qt::Key_PageDown, {}, 0},
    {Qt::Key_Tab, {}, 0},
    {Qt::Key_Backtab, Qt::ShiftModifier, 0},
    {Qt::Key_C, Qt::ControlModifier, 0},
    {Qt::Key_V, Qt::ControlModifier, 0},
    {Qt::Key_Insert, Qt::ControlModifier, 0},
    {Qt::Key_Insert, Qt::ShiftModifier, 0},
    {Qt::Key_F, Qt::AltModifier, 0},
};

} // namespace

KeyPresser::KeyPresser(MensurixForm& window, unsigned seed) : m_window(window), m_random(seed) {}

void KeyPresser::pressOne()
{
    const Key& key =
        Keys[std::uniform_int_distribution<std::size_t>(0, std::size(Keys) - 1)(m_random)];
    // Null while no widget of the application has the focus; the main window then takes the key.
    QWidget* target = QApplication::focusWidget();
    if (!target)
        target = m_window.view().form.window();

    // Should a key open a modal box after all, close it rather than wait for a user.
    QTimer closer;
    // A modal box runs its own event loop inside keyClick, which returns only once the box is
    // gone. A zero interval fires on each pass of that loop, so the timer must be started before
    // the click.
    closer.setInterval(0);
    connect(&closer, &QTimer::timeout, this, [this] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
            ++m_boxesClosed;
        }
    });
    closer.start();
    if (key.text != 0)
        QTest::keyClick(target, key.text, key.modifiers);
    else
        QTest::keyClick(target, key.key, key.modifiers);
    ++m_pressed;
}

} // namespace mnsx::soak
