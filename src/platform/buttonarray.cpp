/*
 * Wraps Qt push buttons so that a whole group reports clicks through one handler, told apart by
 * index. Both ways of making a button end in insert(), which connects its click and stores the
 * wrapper, while the widget stays with its Qt parent. Bold type carries the selection, so changing
 * the weight also notifies a screen reader.
 */
#include "platform/buttonarray.h"

#include "platform/accessibility.h"
#include "platform/text.h"

#include <QKeyEvent>
#include <QPushButton>

#include <vector>

namespace mnsx::platform {

namespace {

// Enter presses the focused push button, as the space bar does, whether or not the
// button is the window's default.
class PushButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // The keypad's Enter arrives with KeypadModifier set, so that bit is masked out;
        // Ctrl+Enter still goes to QPushButton.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
            (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace

CommandButton::CommandButton(QWidget* parent, const std::string& caption)
    : m_button(new PushButton(parent)), m_caption(caption)
{
    m_button->setAutoDefault(false);
    // Bold marks the selected button of the array: a reader is told it is checked.
    m_button->setProperty("mnsxToggle", true);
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
    // Read before setFont(), after which the old weight is gone; setting the same weight again
    // notifies nobody.
    const bool changed = m_button->font().bold() != bold;
    QFont font = m_button->font();
    font.setBold(bold);
    m_button->setFont(font);
    if (changed)
        notifyCheckedChanged(m_button);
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
    // Element 1 must already exist: at() throws std::out_of_range otherwise.
    const CommandButton& first = *m_buttons.at(1);
    auto button = std::make_unique<CommandButton>(m_parent, first.caption());
    QFont font = first.button()->font();
    // Element 1 may be the selected button just now; its copy must not start out selected too.
    font.setBold(false);
    button->setFont(font);
    // The copy lies exactly over element 1 until the caller moves it.
    button->setGeometry(first.geometry());
    button->setVisible(true);
    return insert(index, std::move(button));
}

CommandButton& ButtonArray::insert(int index, std::unique_ptr<CommandButton> button)
{
    // clickHandler is looked up at each click, so it may be set or replaced after the buttons are
    // made.
    QObject::connect(button->button(), &QPushButton::clicked, &m_callbackContext, [this, index] {
        if (clickHandler)
            clickHandler(index);
    });
    auto& slot = m_buttons[index];
    slot = std::move(button);
    return *slot;
}

} // namespace mnsx::platform
