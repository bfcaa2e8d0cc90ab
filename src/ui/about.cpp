/*
 * Joins the version, a note on the "@" mark and a pointer to the text file into one string, shown
 * as an information box over the main window.
 */
#include "app/mensurixform.h"
#include "mnsx/version.h"
#include "platform/messagebox.h"

namespace mnsx {

void MensurixForm::About_Click()
{
    std::string text = " Mensurix " MNSX_VERSION + LineBreak + LineBreak;
    text += "@ Denotes Old or Ancient Measurements" + LineBreak + LineBreak;
    text += "Please read the accompanying MNS???.TXT file for important information on "
            "accuracy and warranties.";
    platform::messageBox(m_form->window(), text, platform::MbIconInformation, ProgramTitle);
}

} // namespace mnsx
