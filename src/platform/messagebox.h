#pragma once

#include <string>

class QWidget;

namespace mnsx::platform {

// Message box styles: the button set in the low bits, the icon in the next.
inline constexpr int MbOk = 0;
inline constexpr int MbIconStop = 16;
inline constexpr int MbIconQuestion = 32;
inline constexpr int MbIconExclamation = 48;
inline constexpr int MbIconInformation = 64;

// Shows text in a modal box over owner and returns when it is closed (1 for OK).
// A line break in the text is the pair line feed + carriage return, or either alone.
int messageBox(QWidget* owner, const std::string& text, int style, const std::string& title);

} // namespace mnsx::platform
