#pragma once

#include <QProxyStyle>

namespace mnsx::platform {

// The classic Windows look, as Qt's "Windows" style draws it, with differences of cost
// only: the sunken border of a text box, the single-line border of a label and a push
// button's bevel are filled in as one-pixel strips instead of being stroked as lines
// (the amount box and the result are repainted on every key and every link poke, and
// stroking the amount box's border took some 40 % of the instructions of a poke; the
// category buttons' bevels were a fifth of their first paint); and a menu bar's overflow
// button gets its icon only when the icon is first drawn.
class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// The application's look: the classic style, the classic face for every window and what
// a screen reader is told of the windows (accessibility.h). Call once, after the
// QApplication is made and before the first window.
void installClassicLook();

} // namespace mnsx::platform
