/*
 * Subtracts half the window's outer size from half the screen's: widths 1920 and 501 give 709.5.
 */
#include "app/centring.h"

#include "platform/form.h"

namespace mnsx {

void centreOnScreen(platform::Form& form)
{
    const double left = platform::Form::screenWidth() / 2.0 - form.outerWidth() / 2.0;
    const double top = platform::Form::screenHeight() / 2.0 - form.outerHeight() / 2.0;
    form.move(left, top);
}

} // namespace mnsx
