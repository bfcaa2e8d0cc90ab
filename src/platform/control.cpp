#include "platform/control.h"

#include <QWidget>

namespace mnsx::platform {

void Control::setGeometry(const TwipsRect& rect)
{
    m_geometry = rect;
    placeWidget();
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
    m_visible = visible;
    widget()->setVisible(visible);
}

void Control::repaintNow()
{
    if (widget()->isVisible())
        widget()->repaint();
}

} // namespace mnsx::platform
