#pragma once

#include "platform/form.h"
#include "platform/label.h"

#include <QPushButton>

#include <array>
#include <memory>

namespace mnsx {

// The version history: a modal window made anew at every opening, centred each time,
// with fixed texts and one OK button. OK, Esc and the frame's close command close it.
class WhatsNewForm {
public:
    static constexpr int Entries = 7;

    // owner: the window it belongs to while it is open (the main window).
    explicit WhatsNewForm(QWidget* owner = nullptr);

    // Shows the window modally; returns when it has closed.
    void showModal();

    void Form_Load();
    void Form_KeyDown(int keyCode, int shift);
    void Command1_Click();

    platform::Form& form() { return *m_form; }
    platform::Label& heading(int index) { return *m_label1[static_cast<size_t>(index)]; }
    platform::Label& changes(int index) { return *m_label2[static_cast<size_t>(index)]; }
    QPushButton* okButton() const { return m_command1; }

private:
    static std::array<size_t, Entries> columnOrder();
    void flowColumns();
    void setReadingOrder();

    std::unique_ptr<platform::Form> m_form;
    std::array<std::unique_ptr<platform::Label>, Entries> m_label1;
    std::array<std::unique_ptr<platform::Label>, Entries> m_label2;
    QPushButton* m_command1 = nullptr;
};

} // namespace mnsx
