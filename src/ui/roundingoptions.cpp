// Options > Auto Rounding and Never Round: the check marks are the options.

#include "app/mensurixform.h"
#include "platform/messagebox.h"

namespace mnsx {

namespace {
// Shared by both handlers, so the warning appears whichever of the two options is turned on
// second.
void warnNeverRoundWins(QWidget* owner)
{
    platform::messageBox(owner, "Never Round option takes precedence over Auto Rounding.",
                         platform::MbOk, ProgramTitle);
}
} // namespace

void MensurixForm::MAutoRounding_Click()
{
    auto& item = *m_menus.MAutoRounding;
    item.setChecked(!item.isChecked());
    // Runs after the mark is flipped, because the marks are the options, and before the warning,
    // so the new result is already in place.
    UpdateConversion();
    if (item.isChecked() && m_menus.MNeverRound->isChecked())
        warnNeverRoundWins(m_form->window());
}

void MensurixForm::MNeverRound_Click()
{
    auto& item = *m_menus.MNeverRound;
    item.setChecked(!item.isChecked());
    UpdateConversion();
    // Turning an option off never warns.
    if (item.isChecked() && m_menus.MAutoRounding->isChecked())
        warnNeverRoundWins(m_form->window());
}

} // namespace mnsx
