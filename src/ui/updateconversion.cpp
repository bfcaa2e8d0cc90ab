// The one routine every change ends in.

#include "app/mensurixform.h"

namespace mnsx {

void MensurixForm::UpdateConversion()
{
    auto& c = m_controls;
    // The unit names come first, so they always show the current selection, even
    // when nothing can be computed for it.
    c.FromLabel->setCaption(m_catalogue.unitName(FromIndex, CurrentCategory));
    c.ToLabel->setCaption(m_catalogue.unitName(ToIndex, CurrentCategory));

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
