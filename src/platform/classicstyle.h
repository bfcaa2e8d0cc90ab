#pragma once

#include <QProxyStyle>

namespace mnsx::platform {

// The classic Windows look, as Qt's "Windows" style draws it, with one difference of
// cost only: a menu bar's overflow button gets its icon only when the icon is first
// drawn.
class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// The application's look: the classic style, the classic face's substitutes and what
// a screen reader is told of the windows (accessibility.h). Call
// once, after the QApplication is made and before the first window.
void installClassicLook();

} // namespace mnsx::platform
