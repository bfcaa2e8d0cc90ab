// What a link client's poke of a hidden label does. The program's own writes of these
// labels happen under LinkEcho and are ignored here. Nothing on this path shows a
// message: a value that cannot be used is ignored once the label holds it.

#include "app/mensurixform.h"
#include "conversion/numberreader.h"
#include "conversion/rendering.h"

namespace mnsx {

void MensurixForm::Category_Change()
{
    if (LinkEcho)
        return;
    const auto n = readWholeNumber(m_controls.Category->caption());
    if (!n || *n < 1 || *n > m_catalogue.categoryCount())
        return;
    CVButton_Click(*n);
}

void MensurixForm::FromUnit_Change()
{
    if (LinkEcho)
        return;
    if (const auto n = readWholeNumber(m_controls.FromUnit->caption()))
        (void)m_controls.From->setListIndex(*n - 1); // a position the list lacks: ignored
}

void MensurixForm::ToUnit_Change()
{
    if (LinkEcho)
        return;
    if (const auto n = readWholeNumber(m_controls.ToUnit->caption()))
        (void)m_controls.Too->setListIndex(*n - 1);
}

void MensurixForm::SetAmt_Change()
{
    if (LinkEcho)
        return;
    // The amount box gets the number in its canonical form; its own handler then
    // writes that form back here.
    if (const auto x = readNumber(m_controls.SetAmt->caption()))
        m_controls.FromAmt->setText(renderFull(*x));
}

} // namespace mnsx
