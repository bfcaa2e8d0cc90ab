// The one routine every change ends in.

#include "app/mensurixform.h"
#include "conversion/numberreader.h"
#include "conversion/rendering.h"

namespace mnsx {

namespace {
// "Result in Kilometre"; a blank unit name (a category with too few units) names none.
std::string inUnit(const char* what, const std::string& unitName)
{
    if (unitName.find_first_not_of(' ') == std::string::npos)
        return what;
    return std::string(what) + " in " + unitName;
}
} // namespace

// The reader takes the number at the start of the amount and ignores the rest ("1,5"
// reads as 1): the amount box says so when it happens.
// Gives the number read, in full precision, when part of the text was not read; empty
// when the whole text was.
std::string MensurixForm::showWhatWasRead()
{
    platform::TextBox& amount = *m_controls.FromAmt;
    const std::string& text = amount.text();
    std::string read;
    std::size_t length = 0;
    const std::optional<double> value = readNumber(text, length);
    if (length != text.size())
        read = renderFull(value.value_or(0.0));
    amount.setUnreadCue(!read.empty(), "Read as " + read);
    return read;
}

void MensurixForm::UpdateConversion()
{
    auto& c = m_controls;
    // The unit names come first, so they always show the current selection, even
    // when nothing can be computed for it.
    c.FromLabel->setCaption(m_catalogue.unitName(FromIndex, CurrentCategory));
    c.ToLabel->setCaption(m_catalogue.unitName(ToIndex, CurrentCategory));
    // A screen reader hears the result as its text; what it is, and in which unit, is
    // told beside it.
    const std::string read = showWhatWasRead();
    std::string amountDescription = inUnit("Amount", c.FromLabel->caption());
    if (!read.empty())
        amountDescription += ", read as " + read;
    c.FromAmt->setAccessibleDescription(amountDescription);
    c.ToAmt->setAccessibleDescription(inUnit("Result", c.ToLabel->caption()));

    ConversionInput input;
    input.category = CurrentCategory;
    input.fromIndex = FromIndex;
    input.toIndex = ToIndex;
    input.fromFactor = m_catalogue.unitFactor(FromIndex, CurrentCategory);
    input.toFactor = m_catalogue.unitFactor(ToIndex, CurrentCategory);
    input.amount = c.FromAmt->text();
    input.options = roundingOptions();
    const int listed = m_catalogue.listedUnitCount(CurrentCategory);
    input.fromListed = FromIndex >= 1 && FromIndex <= listed;
    input.toListed = ToIndex >= 1 && ToIndex <= listed;
    c.ToAmt->setCaption(convert(input, results));

    m_form->repaintNow();
}

} // namespace mnsx
