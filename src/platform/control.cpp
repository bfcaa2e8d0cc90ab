/*
 * Keeps a control's place and visibility in the wrapper and passes changes on to the Qt widget the
 * subclass supplies.
 */
#include "platform/control.h"

#include "platform/text.h"

#include <QWidget>

namespace mnsx::platform {

void Control::setGeometry(const TwipsRect& rect)
{
    m_geometry = rect;
    placeWidget();
    // Runs after placing, so a size that follows the content is not overwritten by the rectangle.
    fitToContent();
}

void Control::placeWidget()
{
    widget()->setGeometry(toPixels(m_geometry));
}

void Control::setFont(const QFont& font)
{
    widget()->setFont(font);
    fitToContent();
}

void Control::setVisible(bool visible)
{
    // Records what was asked for; the widget's own isVisible() is also false while its window is
    // hidden.
    m_visible = visible;
    widget()->setVisible(visible);
}

void Control::setAccessibleName(const std::string& name)
{
    widget()->setAccessibleName(fromAnsi(name));
}

void Control::setAccessibleDescription(const std::string& description)
{
    // Kept current by the program: only a change tells a listening reader anything.
    const QString text = fromAnsi(description);
    if (widget()->accessibleDescription() != text)
        widget()->setAccessibleDescription(text);
}

void Control::repaintNow()
{
    if (widget()->isVisible())
        widget()->repaint();
}

} // namespace mnsx::platform
