#include "platform/buttonarray.h"

#include "platform/text.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <optional>
#include <vector>

namespace mnsx::platform {

namespace {

// A category change brings the buttons of a column to the front one by one, and each
// move repaints the button whole although its look is the same; drawing a button is
// mostly shaping its caption again. So each button keeps its last few looks as finished
// images, drawn once by the style into an image of the format the window is painted
// into, over the colour the window has beneath the button; copying one gives the same
// pixels. Where that cannot be known (another paint engine, a scaled painter, a
// background that is not one colour, an icon), the style draws the button as always.
class KeptLookButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (const QImage* look = lookFor(painter, option)) {
            painter.drawImage(0, 0, *look);
            return;
        }
        (void)event;
        painter.drawControl(QStyle::CE_PushButton, option);
    }

private:
    struct Look {
        QImage image;
        QImage::Format format;
        QSize size;
        int state;
        int features;
        QString text;
        QFont font;
        qint64 palette;
        QRgb beneath;
        QPainter::RenderHints hints;
        Qt::LayoutDirection direction;

        bool sameAs(const Look& other) const
        {
            return format == other.format && size == other.size && state == other.state &&
                   features == other.features && palette == other.palette &&
                   beneath == other.beneath && hints == other.hints &&
                   direction == other.direction && text == other.text && font == other.font;
        }
    };

    // The colour painted beneath this button: that of the nearest parent that fills
    // its background, when that is one opaque colour.
    std::optional<QBrush> background() const
    {
        for (const QWidget* w = parentWidget(); w != nullptr; w = w->parentWidget()) {
            if (w->isWindow() || w->autoFillBackground()) {
                const QBrush brush = w->palette().brush(w->backgroundRole());
                if (brush.style() != Qt::SolidPattern || !brush.isOpaque())
                    return std::nullopt;
                return brush;
            }
        }
        return std::nullopt;
    }

    const QImage* lookFor(QPainter& painter, const QStyleOptionButton& option)
    {
        QPaintEngine* engine = painter.paintEngine();
        if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
            engine->paintDevice() == nullptr ||
            engine->paintDevice()->devType() != QInternal::Image ||
            painter.transform().type() > QTransform::TxTranslate || painter.opacity() != 1.0 ||
            !option.icon.isNull() || autoFillBackground() || option.rect != rect())
            return nullptr;
        const auto& target = *static_cast<const QImage*>(engine->paintDevice());
        const std::optional<QBrush> beneath = background();
        if (target.devicePixelRatio() != 1.0 || devicePixelRatio() != 1.0 || !beneath)
            return nullptr;

        Look key{QImage(),
                 target.format(),
                 option.rect.size(),
                 static_cast<int>(option.state),
                 static_cast<int>(option.features),
                 option.text,
                 painter.font(),
                 option.palette.cacheKey(),
                 beneath->color().rgba(),
                 painter.renderHints(),
                 option.direction};
        for (const Look& look : m_looks) {
            if (look.sameAs(key))
                return &look.image;
        }
        key.image = QImage(option.rect.size(), target.format());
        if (key.image.isNull())
            return nullptr;
        {
            QPainter drawn(&key.image);
            drawn.setRenderHints(painter.renderHints());
            drawn.setFont(painter.font());
            drawn.setPen(painter.pen());
            drawn.setBrush(painter.brush());
            drawn.setBackground(painter.background());
            drawn.setLayoutDirection(painter.layoutDirection());
            drawn.fillRect(key.image.rect(), *beneath);
            style()->drawControl(QStyle::CE_PushButton, &option, &drawn, this);
        }
        // Regular and bold, up and pressed, with and without the focus: a few looks.
        if (m_looks.size() >= MaxLooks)
            m_looks.erase(m_looks.begin());
        m_looks.push_back(std::move(key));
        return &m_looks.back().image;
    }

    static constexpr std::size_t MaxLooks = 4;
    std::vector<Look> m_looks;
};

} // namespace

CommandButton::CommandButton(QWidget* parent, const std::string& caption)
    : m_button(new KeptLookButton(parent)), m_caption(caption)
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
