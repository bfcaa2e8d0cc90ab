// Edit > Copy and Paste, and the window's own Insert keys for them.

#include "app/mensurixform.h"
#include "platform/clipboard.h"
#include "platform/keys.h"

namespace mnsx {

void MensurixForm::MCopy_Click()
{
    platform::clipboard::clear();
    platform::clipboard::setText(m_controls.ToAmt->caption());
}

void MensurixForm::MPaste_Click()
{
    if (auto text = platform::clipboard::text())
        m_controls.FromAmt->setText(*text);
}

void MensurixForm::Form_KeyDown(int keyCode, int shift)
{
    if (keyCode != platform::vk::Insert)
        return;
    // The whole set of modifiers counts: Ctrl+Shift+Insert is neither.
    if (shift == platform::CtrlFlag)
        MCopy_Click();
    else if (shift == platform::ShiftFlag)
        MPaste_Click();
}

} // namespace mnsx
