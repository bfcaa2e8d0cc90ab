#include "ui/whatsnewform.h"

#include "app/centring.h"
#include "app/mensurixform.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "ui/whatsnewtext.h"

#include <QPushButton>

namespace mnsx {

namespace {
constexpr platform::TwipsRect OkButton{3120, 5040, 975, 375};
}

WhatsNewForm::WhatsNewForm()
{
    platform::Form::Design window;
    window.caption = "What's New for Mensurix 5.01";
    window.clientWidth = 7065;
    window.clientHeight = 5580;
    window.font = platform::classicFont(8.25, true);
    window.keyPreview = true;
    window.minimizeBox = false;
    m_form = std::make_unique<platform::Form>(window);
    m_form->window()->setObjectName(QStringLiteral("WhatsNewForm"));
    m_form->keyDownHandler = [this](int key, int shift) { Form_KeyDown(key, shift); };

    QWidget* client = m_form->client();
    const QFont headingFont = platform::classicFont(9.75, true);
    const QFont changesFont = platform::classicFont(8.25, false);
    for (size_t i = 0; i < whatsnew::Entries.size(); ++i) {
        const auto& entry = whatsnew::Entries[i];
        m_label1[i] = std::make_unique<platform::Label>(client, entry.heading);
        m_label1[i]->setGeometry(
            {entry.headingLeft, entry.headingTop, whatsnew::HeadingWidth, whatsnew::HeadingHeight});
        m_label1[i]->setFont(headingFont);
        m_label2[i] = std::make_unique<platform::Label>(client, entry.changes);
        m_label2[i]->setGeometry(entry.changesRect);
        m_label2[i]->setFont(changesFont);
        m_label2[i]->setGrowToText(true);
    }

    m_command1 = new QPushButton(QStringLiteral("OK"), client);
    m_command1->setGeometry(platform::toPixels(OkButton));
    m_command1->setDefault(true);
    QObject::connect(m_command1, &QPushButton::clicked, m_command1, [this] { Command1_Click(); });
}

void WhatsNewForm::showModal()
{
    Form_Load();
    m_command1->setFocus(Qt::OtherFocusReason);
    m_form->showModal();
}

void WhatsNewForm::Form_Load()
{
    centreOnScreen(*m_form);
}

void WhatsNewForm::Form_KeyDown(int keyCode, int)
{
    if (keyCode == platform::vk::Escape)
        Command1_Click();
}

void WhatsNewForm::Command1_Click()
{
    m_form->unload();
}

void MensurixForm::WhatsNew_Click()
{
    WhatsNewForm whatsNew;
    whatsNew.showModal();
}

} // namespace mnsx
