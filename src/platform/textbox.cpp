#include "platform/textbox.h"

#include "platform/text.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPainter>

namespace mnsx::platform {

class TextBoxEdit : public QLineEdit {
public:
    TextBoxEdit(TextBox& box, QWidget* parent)
        : QLineEdit(parent), m_box(&box), m_boxAlive(box.callbackContext())
    {
        connect(this, &QLineEdit::textEdited, box.callbackContext(), [&box] { box.userEdited(); });
    }

protected:
    // QLineEdit claims Ctrl+C, Ctrl+V, Ctrl+Insert and Shift+Insert for its own
    // selection. Here they belong to the window: the menu shortcuts and the window's
    // key handler give them the Edit menu's meaning in every control.
    static bool isWindowEditKey(QKeyEvent* key)
    {
        return key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste);
    }
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride &&
            isWindowEditKey(static_cast<QKeyEvent*>(event))) {
            event->ignore();
            return false;
        }
        return QLineEdit::event(event);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (isWindowEditKey(event)) {
            event->ignore();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override
    {
        QLineEdit::paintEvent(event);
        if (!m_boxAlive || !m_box->hasUnreadCue())
            return;
        // A small flag in the top right corner, inside the border, as a spreadsheet
        // marks a cell with a note; its tip tells the note.
        QPainter painter(this);
        const QRect inside = rect().adjusted(2, 2, -2, -2);
        const int size = std::max(4, inside.height() / 3);
        const QPoint corner = inside.topRight() + QPoint(1, 0);
        const QPolygon flag{corner, corner - QPoint(size, 0), corner + QPoint(0, size)};
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette().color(QPalette::Highlight));
        painter.drawPolygon(flag);
    }
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        if (m_boxAlive && m_box->gotFocusHandler)
            m_box->gotFocusHandler();
    }

private:
    TextBox* m_box;
    QPointer<QObject> m_boxAlive; // null once the box's wrapper has gone
};

TextBox::TextBox(QWidget* parent, const std::string& text)
    : m_edit(new TextBoxEdit(*this, parent)), m_text(text)
{
    m_edit->setFrame(true);
    // Its border and its fill cover every pixel, so a change of its text repaints the
    // box alone, not the label it overlaps or the window beneath.
    m_edit->setAttribute(Qt::WA_OpaquePaintEvent);
    m_edit->setMaxLength(std::numeric_limits<int>::max());
    m_edit->setText(fromAnsi(text));
}

QWidget* TextBox::widget() const
{
    return m_edit;
}

void TextBox::setText(const std::string& text)
{
    m_text = text;
    {
        const QSignalBlocker blocker(m_edit);
        m_edit->setText(fromAnsi(text));
    }
    textWritten();
}

void TextBox::userEdited()
{
    m_text = toAnsi(m_edit->text());
    textWritten();
}

void TextBox::textWritten()
{
    if (observer)
        observer(m_text);
    if (changeHandler)
        changeHandler();
}

int TextBox::selStart() const
{
    return m_edit->hasSelectedText() ? m_edit->selectionStart() : m_edit->cursorPosition();
}

int TextBox::selLength() const
{
    return m_edit->hasSelectedText() ? m_edit->selectionLength() : 0;
}

void TextBox::setSelection(int start, int length)
{
    if (length > 0)
        m_edit->setSelection(start, length);
    else
        m_edit->setCursorPosition(start);
}

void TextBox::setUnreadCue(bool shown, const std::string& tip)
{
    const QString tipText = shown ? fromAnsi(tip) : QString();
    if (shown == m_unreadCue && m_edit->toolTip() == tipText)
        return;
    m_unreadCue = shown;
    m_edit->setToolTip(tipText);
    m_edit->update();
}

void TextBox::setFocus()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

} // namespace mnsx::platform
