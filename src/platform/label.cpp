#include "platform/label.h"

#include "platform/colours.h"
#include "platform/keptlook.h"
#include "platform/text.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <limits>
#include <vector>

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
        if (text[i] == u'&' && i + 1 < text.size())
            ++i;
        else if (text[i] == u'&')
            continue;
        shown.append(text[i]);
    }
    return shown;
}
// A category change writes the result and both unit names, and each repaint shapes and
// blends its text anew, though the texts are mostly ones the label showed a moment
// before. So the label keeps its last few looks as finished images (see keptlook.h),
// each drawn by QLabel itself. The copy is the same only over the one solid colour it
// was drawn over: the label's own background, or else a window's or a filled control's
// with nothing between that paints (no frame of a parent, no control lying beneath it).
class KeptLookLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        if (m_drawingLook) {
            QLabel::paintEvent(event);
            return;
        }
        {
            // Opened before a look is made: see drawAsItself.
            QPainter painter(this);
            if (const QImage* look = lookFor(painter)) {
                painter.drawImage(0, 0, *look);
                return;
            }
        }
        QLabel::paintEvent(event);
    }

private:
    // Everything a plain-text label's pixels depend on, the colour beneath among them.
    struct Look {
        KeptLookTarget target;
        QString text;
        QSize size;
        QFont font;
        qint64 palette;
        bool active, enabled, wordWrap, autoFill, buddy;
        int alignment, frameStyle, lineWidth, midLineWidth, margin, indent;
        QMargins contents;
        Qt::LayoutDirection direction;
        QPalette::ColorRole foreground, background;
        const QStyle* style;

        bool operator==(const Look&) const = default;
    };

    // The widget whose solid background lies beneath the label, or null when something
    // else may show through. Where other controls lie beneath the label (a neighbour
    // overlapped by a pixel), under is set to those parts: there the look must cover
    // what lies beneath.
    const QWidget* filledBeneath(QRegion& under) const
    {
        if (autoFillBackground())
            return this;
        for (const QWidget* w = this; w->parentWidget() != nullptr; w = w->parentWidget()) {
            const QWidget* parent = w->parentWidget();
            const QRect area = w->geometry();
            for (const QObject* child : parent->children()) {
                if (child == w)
                    break; // the rest lie in front
                const auto* sibling = qobject_cast<const QWidget*>(child);
                if (sibling == nullptr || !sibling->isVisible() || sibling->isWindow() ||
                    !sibling->geometry().intersects(area))
                    continue;
                if (w != this)
                    return nullptr;
                under += sibling->geometry().intersected(area).translated(-area.topLeft());
            }
            if (parent->isWindow() || parent->autoFillBackground())
                return parent->metaObject() == &QWidget::staticMetaObject || parent->isWindow()
                           ? parent
                           : nullptr;
            if (parent->metaObject() != &QWidget::staticMetaObject)
                return nullptr; // it may paint beneath the label
        }
        return nullptr;
    }

    // Whether the label's own solid border covers every part of it that lies over
    // another control (the result's box over the row below the unit name above it).
    bool borderCovers(const QRegion& under) const
    {
        const int width = lineWidth();
        if (frameShape() != QFrame::Box || frameShadow() != QFrame::Plain || width < 1 ||
            frameRect() != rect() || palette().color(QPalette::WindowText).alpha() != 255)
            return false;
        const QRegion border =
            QRegion(rect()) - QRegion(rect().adjusted(width, width, -width, -width));
        return (under - border).isEmpty();
    }

    const QImage* lookFor(QPainter& painter)
    {
        if (textFormat() != Qt::PlainText || !pixmap().isNull() ||
            (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)))
            return nullptr;
        QRegion under;
        const QWidget* filled = filledBeneath(under);
        if (filled == nullptr || !(under.isEmpty() || borderCovers(under)))
            return nullptr;
        const std::optional<KeptLookTarget> target = keptLookTarget(painter, *this, filled);
        if (!target)
            return nullptr;
        const Look key{*target,
                       text(),
                       size(),
                       font(),
                       palette().cacheKey(),
                       isActiveWindow(),
                       isEnabled(),
                       wordWrap(),
                       autoFillBackground(),
                       buddy() != nullptr,
                       static_cast<int>(alignment()),
                       frameStyle(),
                       lineWidth(),
                       midLineWidth(),
                       margin(),
                       indent(),
                       contentsMargins(),
                       layoutDirection(),
                       foregroundRole(),
                       backgroundRole(),
                       style()};
        // The result of each new amount is drawn once: a look is made the second time
        // it is drawn.
        return m_looks.findSeenBefore(key, [&] {
            QImage made(size(), target->format);
            if (!made.isNull()) {
                // The label as QLabel draws it, over the colour beneath.
                made.fill(target->beneath.color());
                drawAsItself(*this, made, m_drawingLook);
            }
            return made;
        });
    }

    // The result's text changes with every new amount, the unit names with the
    // category; a few looks hold those a category change goes back and forth between.
    KeptLooks<Look> m_looks;
    bool m_drawingLook = false;
};

} // namespace

Label::Label(QWidget* parent, const std::string& caption)
    : m_label(new KeptLookLabel(parent)), m_caption(caption)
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
    if (observer)
        observer(m_caption);
    if (changeHandler)
        changeHandler();
}

void Label::showCaption()
{
    const QString text = fromAnsi(m_caption);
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
    const QRect designed = toPixels(geometry());
    const int frame = 2 * m_label->frameWidth();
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
    m_hasTarget = target != nullptr;
    m_label->setBuddy(target);
    showCaption();
}

} // namespace mnsx::platform
