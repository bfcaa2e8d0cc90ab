#include "platform/classicstyle.h"

#include "platform/accessibility.h"
#include "platform/deferredicon.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QFrame>
#include <QPainter>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace mnsx::platform {

namespace {

// Two rings of shading, outer and inner, each lit from the top left: the same pixels
// in the same colours as the Windows style's stroked rings. Each ring's first colour
// runs down the left and along the top, its second along the bottom and up the right.
struct Shades {
    QColor outerLit, outerShaded, innerLit, innerShaded;
};

void fillShades(QPainter& painter, const QRect& r, const Shades& shades)
{
    const int x = r.x();
    const int y = r.y();
    const int w = r.width();
    const int h = r.height();
    painter.fillRect(x, y, 1, h - 1, shades.outerLit);
    painter.fillRect(x, y, w - 1, 1, shades.outerLit);
    painter.fillRect(x, y + h - 1, w, 1, shades.outerShaded);
    painter.fillRect(x + w - 1, y, 1, h, shades.outerShaded);
    painter.fillRect(x + 1, y + 1, 1, h - 3, shades.innerLit);
    painter.fillRect(x + 1, y + 1, w - 3, 1, shades.innerLit);
    painter.fillRect(x + 1, y + h - 2, w - 2, 1, shades.innerShaded);
    painter.fillRect(x + w - 2, y + 1, 1, h - 2, shades.innerShaded);
}

// A text box's sunken frame, whose inner ring meets the window's background at the
// bottom right.
void fillSunkenPanel(QPainter& painter, const QRect& r, const QPalette& palette)
{
    fillShades(painter, r,
               {palette.dark().color(), palette.light().color(), palette.shadow().color(),
                palette.window().color()});
}

// A push button's bevel, raised or pressed in, and its face.
void fillButton(QPainter& painter, const QRect& r, const QPalette& palette, bool sunken,
                const QBrush& face)
{
    if (sunken)
        fillShades(painter, r,
                   {palette.shadow().color(), palette.light().color(), palette.dark().color(),
                    palette.button().color()});
    else
        fillShades(painter, r,
                   {palette.light().color(), palette.shadow().color(), palette.button().color(),
                    palette.dark().color()});
    painter.fillRect(r.adjusted(2, 2, -2, -2), face);
}

// A plain box one pixel wide.
void fillPlainBox(QPainter& painter, const QRect& r, const QColor& colour)
{
    painter.fillRect(r.x(), r.y(), r.width(), 1, colour);
    painter.fillRect(r.x(), r.bottom(), r.width(), 1, colour);
    painter.fillRect(r.x(), r.y() + 1, 1, r.height() - 2, colour);
    painter.fillRect(r.right(), r.y() + 1, 1, r.height() - 2, colour);
}

// Strips stand in for stroked lines only where a pixel is a pixel: under scaling a
// stroked line stays one device pixel wide, which a strip in logical units would not.
// The device transform holds the pixel ratio of the device drawn on, which is not
// always the widget's (a widget rendered into an image of another ratio).
bool paintsWholePixels(const QPainter& painter)
{
    return painter.deviceTransform().type() <= QTransform::TxTranslate;
}

} // namespace

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void ClassicStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const
{
    // A box too small for both rings is left to the Windows style, which strokes what
    // of them fits.
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == PE_PanelLineEdit && frame != nullptr && frame->lineWidth == 2 &&
        paintsWholePixels(*painter) && frame->rect.width() > 4 && frame->rect.height() > 4) {
        const int inset = frame->lineWidth;
        painter->fillRect(frame->rect.adjusted(inset, inset, -inset, -inset),
                          frame->palette.brush(QPalette::Base));
        fillSunkenPanel(*painter, frame->rect, frame->palette);
        return;
    }
    // A push button's panel, as the Windows style draws it: a checked button's face is
    // stippled, and a pressed default button has a plain border (left to that style,
    // with buttons too small for both rings).
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    if (element == PE_PanelButtonCommand && button != nullptr && paintsWholePixels(*painter) &&
        button->rect.width() > 4 && button->rect.height() > 4 &&
        (button->state & (State_Raised | State_On | State_Sunken)) &&
        !((button->features & QStyleOptionButton::DefaultButton) &&
          (button->state & State_Sunken))) {
        const bool stippled = !(button->state & State_Sunken) && (button->state & State_On);
        const QBrush face = stippled ? QBrush(button->palette.light().color(), Qt::Dense4Pattern)
                                     : button->palette.brush(QPalette::Button);
        fillButton(*painter, button->rect, button->palette,
                   (button->state & (State_Sunken | State_On)) != 0, face);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ClassicStyle::drawControl(ControlElement element, const QStyleOption* option,
                               QPainter* painter, const QWidget* widget) const
{
    // The result's border: a plain box one pixel wide, in the text colour.
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    if (element == CE_ShapedFrame && frame != nullptr && frame->frameShape == QFrame::Box &&
        !(frame->state & (State_Sunken | State_Raised)) && frame->lineWidth == 1 &&
        frame->midLineWidth == 0 && paintsWholePixels(*painter) && frame->rect.width() > 2 &&
        frame->rect.height() > 2) {
        fillPlainBox(*painter, frame->rect, frame->palette.windowText().color());
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

QIcon ClassicStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const
{
    if (standardIcon != SP_ToolBarHorizontalExtensionButton &&
        standardIcon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    // Every menu bar holds the button that shows the entries it has no room for, and
    // its icon is read from an image file: the first image a process reads costs a
    // look through Qt's image plugins. The main window's menu bar always has room, so
    // the icon is made only if the button is ever drawn. Of the option only the
    // direction picks the image.
    QPointer<QStyle> base(baseStyle());
    const Qt::LayoutDirection direction =
        option != nullptr ? option->direction : QGuiApplication::layoutDirection();
    return deferredIcon([base, standardIcon, direction] {
        QStyleOption made;
        made.direction = direction;
        QStyle* style = base ? base.data() : QApplication::style();
        return style->standardIcon(standardIcon, &made);
    });
}

void installClassicLook()
{
    QApplication::setStyle(new ClassicStyle);
    // Drop-down menus and message boxes are windows of their own, which take the
    // application's font (or the desktop's menu font) rather than their owner's: give
    // them, and the menu bar, the windows' font, so they resolve to the same face.
    const QFont windowFont = classicFont(WindowFontPoints, true);
    // Anything else that falls back to the application's font gets the windows' face
    // too. Every new line edit lays out its empty text in that font before it takes
    // its window's: with the desktop's font there, a face that nothing shows was found
    // and opened at start-up, about a millisecond.
    QApplication::setFont(classicFont(WindowFontPoints, false));
    QApplication::setFont(windowFont, "QMenuBar");
    QApplication::setFont(windowFont, "QMenu");
    QApplication::setFont(windowFont, "QMessageBox");
    installAccessibility();
}

} // namespace mnsx::platform
