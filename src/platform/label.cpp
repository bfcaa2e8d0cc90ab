/*
 * Shows a static text through a QLabel, keeping the caption as the program's bytes and decoding it
 * whenever it is displayed. A new caption or mnemonic target goes through showCaption, which
 * rebuilds the shown text and then refits the height. Both colour setters store their value and
 * leave the palette to applyColours, so they can be called in either order.
 */
#include "platform/label.h"

#include "platform/colours.h"
#include "platform/text.h"

#include <QLabel>

#include <algorithm>
#include <limits>

namespace mnsx::platform {

namespace {
// "&x" marks an access key and "&&" stands for "&". Without a control to pass the
// focus to, the mark is dropped from the shown text.
QString withoutAccessKeys(const QString& text)
{
    if (!text.contains(u'&'))
        return text;
    QString shown;
    shown.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Stepping over the mark appends the next character untested, so "R&&D &x" becomes "R&D
        // x"; a "&" at the very end marks nothing and is dropped.
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        shown.append(text[i]);
    }
    return shown;
}
} // namespace

Label::Label(QWidget* parent, const std::string& caption)
    : m_label(new QLabel(parent)), m_caption(caption)
{
    m_label->setTextFormat(Qt::PlainText);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setWordWrap(true);
    m_label->setFocusPolicy(Qt::NoFocus);
    showCaption();
}

QWidget* Label::widget() const
{
    return m_label;
}

void Label::setCaption(const std::string& caption)
{
    m_caption = caption;
    showCaption();
    // Old and new captions are not compared, so writing the same text notifies again; the observer
    // hears of it before the change handler runs.
    if (observer)
        observer(m_caption);
    if (changeHandler)
        changeHandler();
}

void Label::showCaption()
{
    const QString text = fromAnsi(m_caption);
    // QLabel treats "&" as a mark only while it has a buddy; otherwise it would show the character
    // itself.
    m_label->setText(m_hasTarget ? text : withoutAccessKeys(text));
    fitToContent();
}

void Label::setGrowToText(bool grow)
{
    m_growToText = grow;
    fitToContent();
}

void Label::fitToContent()
{
    if (!m_growToText || !m_label->wordWrap())
        return;
    // Starting from the designed rectangle, not the current size, lets a label that has grown
    // shrink back when its caption gets shorter.
    const QRect designed = toPixels(geometry());
    const int frame = 2 * m_label->frameWidth();
    // The height is practically unbounded, so only the width breaks lines. With a frame of 1 pixel
    // a side, a 200 by 20 label measures its text at 198; a text 34 high makes it 36 high.
    const QRect text = m_label->fontMetrics().boundingRect(
        QRect(0, 0, designed.width() - frame, std::numeric_limits<int>::max() / 2),
        static_cast<int>(m_label->alignment()) | Qt::TextWordWrap, m_label->text());
    m_label->resize(designed.width(), std::max(designed.height(), text.height() + frame));
}

void Label::setAlignment(Alignment alignment)
{
    Qt::Alignment horizontal = Qt::AlignLeft;
    if (alignment == Alignment::Centre)
        horizontal = Qt::AlignHCenter;
    else if (alignment == Alignment::Right)
        horizontal = Qt::AlignRight;
    m_label->setAlignment(horizontal | Qt::AlignTop);
}

void Label::setBorder(bool singleLine)
{
    m_label->setFrameStyle(singleLine ? (QFrame::Box | QFrame::Plain) : QFrame::NoFrame);
    m_label->setLineWidth(1);
}

void Label::setTextColour(const QColor& colour)
{
    m_textColour = colour;
    applyColours();
}

void Label::setBackColour(const QColor& colour)
{
    m_backColour = colour;
    m_label->setAutoFillBackground(true);
    applyColours();
}

void Label::applyColours()
{
    if (!m_textColour && !m_backColour)
        return;
    // The palette the label would have of its own: its window's.
    const QWidget* parent = m_label->parentWidget();
    // Read from the parent because an earlier call may already have overridden the label's own
    // palette.
    const QPalette inherited = parent ? parent->palette() : QPalette();
    QPalette palette = m_label->palette();
    const QColor background = m_backColour ? *m_backColour : inherited.color(QPalette::Window);
    if (m_backColour)
        palette.setColor(QPalette::Window, *m_backColour);
    const QColor own = inherited.color(QPalette::WindowText);
    palette.setColor(QPalette::WindowText,
                     m_textColour ? readableText(*m_textColour, background, own) : own);
    m_label->setPalette(palette);
}

void Label::setWordWrap(bool wrap)
{
    m_label->setWordWrap(wrap);
}

void Label::setMnemonicTarget(QWidget* target)
{
    // Must be set before showCaption, which picks the text by it; a null target takes the marks
    // out again.
    m_hasTarget = target != nullptr;
    m_label->setBuddy(target);
    showCaption();
}

} // namespace mnsx::platform
