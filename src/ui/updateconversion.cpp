// The one routine every change ends in.

#include "app/mensurixform.h"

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

void MensurixForm::UpdateConversion()
{
    auto& c = m_controls;
    // The unit names come first, so they always show the current selection, even
    // when nothing can be computed for it.
    c.FromLabel->setCaption(m_catalogue.unitName(FromIndex, CurrentCategory));
    c.ToLabel->setCaption(m_catalogue.unitName(ToIndex, CurrentCategory));
    // A screen reader hears the result as its text; what it is, and in which unit, is
    // told beside it.
    c.FromAmt->setAccessibleDescription(inUnit("Amount", c.FromLabel->caption()));
    c.ToAmt->setAccessibleDescription(inUnit("Result", c.ToLabel->caption()));

    ConversionInput input;
    input.category = CurrentCategory;
    input.fromIndex = FromIndex;
    input.toIndex = ToIndex;
    input.fromFactor = m_catalogue.unitFactor(FromIndex, CurrentCategory);
    input.toFactor = m_catalogue.unitFactor(ToIndex, CurrentCategory);
    input.amount = c.FromAmt->text();
    input.options = roundingOptions();
    c.ToAmt->setCaption(convert(input, results));

    m_form->repaintNow();
}

} // namespace mnsx
