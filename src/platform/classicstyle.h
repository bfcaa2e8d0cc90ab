#pragma once

#include <QProxyStyle>

namespace mnsx::platform {

// The classic Windows look, as Qt's "Windows" style draws it: the program's own style,
// so that whatever the program draws differently has one place to say so.
class ClassicStyle : public QProxyStyle {
public:
    ClassicStyle();
};

// The application's look: the classic style and the classic face's substitutes. Call
// once, after the QApplication is made and before the first window.
void installClassicLook();

} // namespace mnsx::platform
