#include "platform/classicstyle.h"

#include "platform/accessibility.h"
#include "platform/deferredicon.h"
#include "platform/fonts.h"

#include <QApplication>
#include <QPointer>
#include <QStyleFactory>
#include <QStyleOption>

namespace mnsx::platform {

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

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
    registerFontSubstitutes();
    // Drop-down menus and message boxes are windows of their own, which take the
    // application's font (or the desktop's menu font) rather than their owner's: give
    // them, and the menu bar, the windows' font, so they resolve to the same face.
    const QFont windowFont = classicFont(WindowFontPoints, true);
    QApplication::setFont(windowFont, "QMenuBar");
    QApplication::setFont(windowFont, "QMenu");
    QApplication::setFont(windowFont, "QMessageBox");
    installAccessibility();
}

} // namespace mnsx::platform
