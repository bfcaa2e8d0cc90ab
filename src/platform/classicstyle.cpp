#include "platform/classicstyle.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QStyleFactory>

namespace mnsx::platform {

ClassicStyle::ClassicStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Windows"))) {}

void installClassicLook()
{
    QApplication::setStyle(new ClassicStyle);
    registerFontSubstitutes();
}

} // namespace mnsx::platform
