#pragma once

namespace mnsx {
namespace platform {
class Form;
}

// Every window centres itself as the first thing its load handler does: on the whole
// screen, by its outer size, exact halves kept; a window larger than the screen gets
// a negative left or top and overhangs both edges equally. Moved, never resized.
void centreOnScreen(platform::Form& form);

} // namespace mnsx
