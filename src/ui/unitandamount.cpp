// The two unit lists and the amount box.

#include "app/mensurixform.h"
#include "conversion/numberreader.h"
#include "conversion/rendering.h"

namespace mnsx {

void MensurixForm::From_Click()
{
    FromIndex = static_cast<std::int16_t>(m_controls.From->listIndex() + 1);
    LinkEcho = true;
    m_controls.FromUnit->setCaption(renderWhole(FromIndex));
    LinkEcho = false;
    UpdateConversion();
}

void MensurixForm::Too_Click()
{
    ToIndex = static_cast<std::int16_t>(m_controls.Too->listIndex() + 1);
    LinkEcho = true;
    m_controls.ToUnit->setCaption(renderWhole(ToIndex));
    LinkEcho = false;
    UpdateConversion();
}

void MensurixForm::FromAmt_Change()
{
    if (m_amountBusy)
        return;
    m_amountBusy = true;
    auto& c = m_controls;
    if (!readNumber(c.FromAmt->text())) {
        // A number beyond the range of a double: put the last accepted amount back,
        // silently. SetAmt holds it, unless a link client has since poked a text that
        // cannot be read either; that text is never put into the amount box.
        const std::string& fallback = c.SetAmt->caption();
        c.FromAmt->setText(readNumber(fallback) ? fallback : m_lastAcceptedAmount);
    } else {
        m_lastAcceptedAmount = c.FromAmt->text();
        LinkEcho = true;
        c.SetAmt->setCaption(c.FromAmt->text());
        LinkEcho = false;
        UpdateConversion();
    }
    m_amountBusy = false;
}

void MensurixForm::FromAmt_GotFocus()
{
    auto& amount = *m_controls.FromAmt;
    amount.setSelection(0, static_cast<int>(amount.text().size()));
}

} // namespace mnsx
