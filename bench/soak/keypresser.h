#pragma once

#include <QObject>

#include <random>

namespace mnsx {
class MensurixForm;
}

namespace mnsx::soak {

// Presses keys on the main window, where the focus is, as a user at the keyboard
// would: digits and signs into the amount, arrows through the lists, Tab between
// the controls, Space on a category button, the Edit keys. Keys that open a menu or a
// message box are left out; a box that comes up all the same is closed.
class KeyPresser : public QObject {
    Q_OBJECT
public:
    KeyPresser(MensurixForm& window, unsigned seed);
    long pressed() const { return m_pressed; }
    long boxesClosed() const { return m_boxesClosed; }

public slots:
    void pressOne();

private:
    MensurixForm& m_window;
    std::mt19937 m_random;
    long m_pressed = 0;
    long m_boxesClosed = 0;
};

} // namespace mnsx::soak
