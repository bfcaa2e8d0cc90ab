/*
 * Runs the version history modally from a form local to the handler.
 */
#include "app/mensurixform.h"
#include "ui/whatsnewform.h"

namespace mnsx {

void MensurixForm::WhatsNew_Click()
{
    WhatsNewForm whatsNew(m_form->window());
    whatsNew.showModal();
}

} // namespace mnsx
