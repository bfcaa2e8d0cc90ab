/*
 * Binds a reading view and a set of driving steps to one live main window. The view holds
 * references to the objects the window owns, so it reads their present state. The actions work on
 * the same controls and leave what follows to the handlers.
 */
#include "app/windowview.h"

namespace mnsx {

// Each owning pointer is dereferenced here, so the controls, menu items and link must already
// exist. The references stay bound to those objects and must not be used once the window is
// destroyed.
WindowView::WindowView(const MensurixForm& form)
    : form(*form.m_form), FromLabel(*form.m_controls.FromLabel), ToLabel(*form.m_controls.ToLabel),
      ToAmt(*form.m_controls.ToAmt), Label2(*form.m_controls.Label2),
      Label1(*form.m_controls.Label1), FromAmt(*form.m_controls.FromAmt),
      From(*form.m_controls.From), Too(*form.m_controls.Too), CVButton(*form.m_controls.CVButton),
      Category(*form.m_controls.Category), FromUnit(*form.m_controls.FromUnit),
      SetAmt(*form.m_controls.SetAmt), ToUnit(*form.m_controls.ToUnit),
      CatLabel(*form.m_controls.CatLabel), MCopy(*form.m_menus.MCopy), MPaste(*form.m_menus.MPaste),
      MFindUnit(*form.m_menus.MFindUnit), MAutoRounding(*form.m_menus.MAutoRounding),
      MNeverRound(*form.m_menus.MNeverRound), About(*form.m_menus.About),
      WhatsNew(*form.m_menus.WhatsNew), link(*form.m_link), m_form(&form)
{
}

bool WindowActions::selectUnit(bool target, int position)
{
    auto& c = m_form->m_controls;
    // True picks Too, false From; position 0 is the unit that toIndex() or fromIndex() counts as
    // 1.
    return (target ? c.Too : c.From)->setListIndex(position);
}

void WindowActions::setAmount(const std::string& text)
{
    m_form->m_controls.FromAmt->setText(text);
}

void WindowActions::setRoundingOptions(RoundingOptions options)
{
    m_form->m_menus.MAutoRounding->setChecked(options.autoRounding);
    m_form->m_menus.MNeverRound->setChecked(options.neverRound);
}

void WindowActions::focusAmount()
{
    m_form->m_controls.FromAmt->setFocus();
}

void WindowActions::setWindowState(platform::WindowState state)
{
    m_form->m_form->setWindowState(state);
}

void WindowActions::unload()
{
    m_form->m_form->unload();
}

std::vector<std::pair<const char*, platform::TextObserver*>> WindowActions::textObservers()
{
    auto& c = m_form->m_controls;
    // These pointers lead into the window's own controls and are valid only while it lives.
    return {{"FromLabel", &c.FromLabel->observer}, {"FromAmt", &c.FromAmt->observer},
            {"ToLabel", &c.ToLabel->observer},     {"ToAmt", &c.ToAmt->observer},
            {"Category", &c.Category->observer},   {"FromUnit", &c.FromUnit->observer},
            {"SetAmt", &c.SetAmt->observer},       {"ToUnit", &c.ToUnit->observer},
            {"CatLabel", &c.CatLabel->observer}};
}

} // namespace mnsx
