#include "ui/whatsnewform.h"

#include "app/centring.h"
#include "platform/fonts.h"
#include "platform/keys.h"
#include "ui/whatsnewtext.h"

#include <QPushButton>

#include <algorithm>

namespace mnsx {

namespace {
constexpr platform::TwipsRect OkButton{3120, 5040, 975, 375};
constexpr int ClientWidth = 7065;
} // namespace

WhatsNewForm::WhatsNewForm(QWidget* owner)
{
    platform::Form::Design window;
    window.caption = "What's New for Mensurix 5.01";
    window.clientWidth = ClientWidth;
    window.clientHeight = 5580;
    window.font = platform::classicFont(8.25, true);
    window.keyPreview = true;
    window.minimizeBox = false;
    window.dialog = true;
    m_form = std::make_unique<platform::Form>(window);
    m_form->setOwner(owner);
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
        m_label1[i]->setGrowToText(true);
        m_label2[i] = std::make_unique<platform::Label>(client, entry.changes);
        m_label2[i]->setGeometry(entry.changesRect);
        m_label2[i]->setFont(changesFont);
        m_label2[i]->setGrowToText(true);
    }

    m_command1 = new QPushButton(QStringLiteral("OK"), client);
    m_command1->setGeometry(platform::toPixels(OkButton));
    m_command1->setDefault(true);
    QObject::connect(m_command1, &QPushButton::clicked, m_command1, [this] { Command1_Click(); });
    flowColumns();
    setReadingOrder();
}

namespace {
bool inRightColumn(size_t index)
{
    return whatsnew::Entries[index].headingLeft >= ClientWidth / 2;
}
} // namespace

std::array<size_t, WhatsNewForm::Entries> WhatsNewForm::columnOrder()
{
    // As the eye reads the two columns: the left one top to bottom, then the right one.
    std::array<size_t, Entries> order{};
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    auto place = [](size_t i) {
        return std::pair{inRightColumn(i), whatsnew::Entries[i].headingTop};
    };
    std::sort(order.begin(), order.end(),
              [&place](size_t a, size_t b) { return place(a) < place(b); });
    return order;
}

void WhatsNewForm::flowColumns()
{
    // A face wider than the design's makes a text need more lines than its label was
    // made for, and the label grows. What stands below it in its column then moves down
    // by as much, so nothing is drawn over it; with the design's face nothing moves.
    const int designedHeading = platform::toPixels(whatsnew::HeadingHeight);
    std::array<int, 2> floor{}; // pixels: where each column's last list ends
    for (size_t i : columnOrder()) {
        QWidget* heading = m_label1[i]->widget();
        QWidget* changes = m_label2[i]->widget();
        const int down = std::max(0, floor[inRightColumn(i)] - heading->y());
        heading->move(heading->x(), heading->y() + down);
        int changesTop = changes->y() + down;
        if (heading->height() > designedHeading)
            changesTop = std::max(changesTop, heading->y() + heading->height());
        changes->move(changes->x(), changesTop);
        floor[inRightColumn(i)] = changes->y() + changes->height();
    }
}

void WhatsNewForm::setReadingOrder()
{
    // Each heading before its changes; OK last.
    QList<QWidget*> reading;
    for (size_t i : columnOrder())
        reading << m_label1[i]->widget() << m_label2[i]->widget();
    reading << m_command1;
    m_form->setReadingOrder(reading);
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

} // namespace mnsx
