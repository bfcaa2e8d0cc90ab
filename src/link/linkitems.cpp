// The link items: each stands for one control of the main window and only maps a
// request, a poke and a change onto it.

#include "app/mensurixform.h"

namespace mnsx {

void MensurixForm::addLinkItems()
{
    auto& c = m_controls;
    auto addLabel = [this](const char* name, platform::Label& label) {
        label.observer = [this, name](const std::string& text) {
            m_link->notifyChanged(name, text);
        };
        m_link->addItem({name, [&label] { return label.caption(); },
                         [&label](const std::string& text) { label.setCaption(text); }});
    };
    addLabel("Category", *c.Category);
    addLabel("FromUnit", *c.FromUnit);
    addLabel("ToUnit", *c.ToUnit);
    addLabel("SetAmt", *c.SetAmt);
    addLabel("CatLabel", *c.CatLabel);
    addLabel("ToAmt", *c.ToAmt);
    addLabel("FromLabel", *c.FromLabel);
    addLabel("ToLabel", *c.ToLabel);
    addLabel("Label1", *c.Label1);
    addLabel("Label2", *c.Label2);

    auto& amount = *c.FromAmt;
    amount.observer = [this](const std::string& text) { m_link->notifyChanged("FromAmt", text); };
    m_link->addItem({"FromAmt", [&amount] { return amount.text(); },
                     [&amount](const std::string& text) { amount.setText(text); }});
}

} // namespace mnsx
