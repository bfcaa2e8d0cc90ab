#include "platform/buttonarray.h"

#include "platform/text.h"

#include <QPushButton>

namespace mnsx::platform {

CommandButton::CommandButton(QWidget* parent, const std::string& caption)
    : m_button(new QPushButton(parent)), m_caption(caption)
{
    m_button->setAutoDefault(false);
    m_button->setText(fromAnsi(caption));
}

QWidget* CommandButton::widget() const
{
    return m_button;
}

void CommandButton::setCaption(const std::string& caption)
{
    m_caption = caption;
    m_button->setText(fromAnsi(caption));
}

bool CommandButton::isBold() const
{
    return m_button->font().bold();
}

void CommandButton::setBold(bool bold)
{
    QFont font = m_button->font();
    font.setBold(bold);
    m_button->setFont(font);
}

void CommandButton::bringToFront()
{
    m_button->raise();
}

CommandButton& ButtonArray::add(int index, const std::string& caption, const TwipsRect& geometry,
                                const QFont& font)
{
    auto button = std::make_unique<CommandButton>(m_parent, caption);
    button->setFont(font);
    button->setGeometry(geometry);
    return insert(index, std::move(button));
}

CommandButton& ButtonArray::createCopyOfFirst(int index)
{
    const CommandButton& first = *m_buttons.at(1);
    auto button = std::make_unique<CommandButton>(m_parent, first.caption());
    QFont font = first.button()->font();
    font.setBold(false);
    button->setFont(font);
    button->setGeometry(first.geometry());
    button->setVisible(true);
    return insert(index, std::move(button));
}

CommandButton& ButtonArray::insert(int index, std::unique_ptr<CommandButton> button)
{
    QObject::connect(button->button(), &QPushButton::clicked, &m_callbackContext, [this, index] {
        if (clickHandler)
            clickHandler(index);
    });
    auto& slot = m_buttons[index];
    slot = std::move(button);
    return *slot;
}

} // namespace mnsx::platform
